#include "Cp866.h"

#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <utility>

#include "Translate.h"

std::string Cp866Character(int code) {
  const std::string replacement = "\xEF\xBF\xBD";  // U+FFFD
  if (code < 0 || code > 255) return replacement;
  iconv_t converter = ::iconv_open("UTF-8", "CP866");
  if (converter == reinterpret_cast<iconv_t>(-1)) return replacement;
  char in = static_cast<char>(code);
  char out[8];
  char* inPtr = &in;
  char* outPtr = out;
  std::size_t inLeft = 1;
  std::size_t outLeft = sizeof(out);
  const bool ok =
      ::iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
  ::iconv_close(converter);
  return ok ? std::string(out, outPtr) : replacement;
}

std::string Cp866ScreenCharacter(int code) { return code == 127 ? "⌂" : Cp866Character(code); }

std::string Cp866Name(int code) {
  switch (code) {
    case 32:
      return Translate("Cp866", "пробел");
    case 255:
      return Translate("Cp866", "неразрывный пробел");
    default:
      return Cp866ScreenCharacter(code);
  }
}

std::string CodePointName(char32_t codePoint) {
  char name[16];
  std::snprintf(name, sizeof(name), "U+%04X", static_cast<unsigned>(codePoint));
  return name;
}

namespace {

// Typography that CP866 lacks, and the spaces it has only as code 255, which
// a printer's own set or a download font may show as anything.
struct TStandIn {
  char32_t CodePoint;
  std::string_view Text;
};
// A place in this list is part of the lookup: Cp866Table stores 256 plus the index, and Decode
// takes the 256 off again. The em dash, at index 2, is stored as 258 and comes out as "-".
constexpr TStandIn StandIns[] = {
    {0x2012, "-"},   {0x2013, "-"},  {0x2014, "-"},   // figure dash, en dash, em dash
    {0x00AB, "\""},  {0x00BB, "\""}, {0x201E, "\""},  // « » „
    {0x201C, "\""},  {0x201D, "\""},                  // “ ”
    {0x2018, "'"},   {0x2019, "'"},  {0x201A, "'"},   // ‘ ’ ‚
    {0x2026, "..."},                                  // …
    {0x00A0, " "},   {0x2007, " "},  {0x202F, " "},   // no-break spaces
    {0x2009, " "},                                    // thin space
};

// Code points as iconv writes them in this machine's byte order.
constexpr const char* CodePointCharset =
    std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE";

// Per code point of the Basic Multilingual Plane, where all of CP866 lies:
// its code, 256 + its stand-in's index, or -1.
const std::vector<std::int16_t>& Cp866Table() {
  static const std::vector<std::int16_t> table = [] {
    std::vector<std::int16_t> t(0x10000, -1);
    iconv_t converter = ::iconv_open(CodePointCharset, "CP866");
    if (converter != reinterpret_cast<iconv_t>(-1)) {
      for (int code = 0; code <= 255; ++code) {
        char in = static_cast<char>(code);
        char32_t out = 0;
        char* inPtr = &in;
        char* outPtr = reinterpret_cast<char*>(&out);
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof(out);
        if (::iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) !=
                static_cast<std::size_t>(-1) &&
            out < t.size()) {
          t[out] = static_cast<std::int16_t>(code);
        }
      }
      ::iconv_close(converter);
    }
    for (std::size_t i = 0; i < std::size(StandIns); ++i) {
      t[StandIns[i].CodePoint] = static_cast<std::int16_t>(256 + i);
    }
    return t;
  }();
  return table;
}

// The names iconv knows CP866 by.
bool IsCp866(std::string charset) {
  for (char& c : charset) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return charset == "CP866" || charset == "866" || charset == "IBM866" || charset == "CSIBM866";
}

constexpr char32_t ByteOrderMark = 0xFEFF;

}  // namespace

std::string CodePointUtf8(char32_t codePoint) {
  iconv_t converter = ::iconv_open("UTF-8", CodePointCharset);
  if (converter == reinterpret_cast<iconv_t>(-1)) return {};
  char* in = reinterpret_cast<char*>(&codePoint);
  std::size_t inLeft = sizeof(codePoint);
  char out[8];
  char* outPtr = out;
  std::size_t outLeft = sizeof(out);
  const bool ok =
      ::iconv(converter, &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
  ::iconv_close(converter);
  return ok ? std::string(out, outPtr) : std::string();
}

std::string_view Cp866StandIn(char32_t codePoint) {
  for (const TStandIn& standIn : StandIns) {
    if (standIn.CodePoint == codePoint) return standIn.Text;
  }
  return {};
}

// In pass-through mode Decoder stays null, which Encode, Finish and the destructor allow for.
TCp866Encoder::TCp866Encoder(const std::string& charset) : PassThrough(IsCp866(charset)) {
  if (PassThrough) return;
  iconv_t decoder = ::iconv_open(CodePointCharset, charset.c_str());
  if (decoder == reinterpret_cast<iconv_t>(-1)) {
    throw ECp866Error(FormatText(Translate("Cp866", "Система не знает кодировки «%1»"), {charset}));
  }
  Decoder = decoder;
  // Builds the shared table now, so that the first Encode does not have to.
  Cp866Table();
}

TCp866Encoder::~TCp866Encoder() {
  if (Decoder != nullptr) ::iconv_close(static_cast<iconv_t>(Decoder));
}

void TCp866Encoder::Encode(std::string_view piece, std::string& codes) {
  // The caller's string may already hold something, or be emptied between calls. Counting from its
  // size at the start of the call keeps Written to this encoder's own codes.
  Base = codes.size();
  if (PassThrough) {
    codes.append(piece);
  } else if (Unfinished.empty()) {
    Decode(piece, codes, false);
  } else {
    // Unfinished is emptied before Decode runs, since Decode may fill it anew. The joined text
    // needs a name because Decode takes a mere view of it.
    const std::string joined = std::exchange(Unfinished, {}) + std::string(piece);
    Decode(joined, codes, false);
  }
  Written += codes.size() - Base;
}

void TCp866Encoder::Finish(std::string& codes) {
  Base = codes.size();
  // With last set, bytes left over are no longer kept but reported as invalid, and iconv's shift
  // state is flushed.
  if (!PassThrough) Decode(std::exchange(Unfinished, {}), codes, true);
  Written += codes.size() - Base;
}

// Adds a '?' each time but lists a value once. The flag is part of the key, so byte 0xE9 and
// character U+00E9 are two entries. The place is taken before the '?' is added: with 100 codes
// written earlier and 5 in this call, At is 105.
void TCp866Encoder::AddMissing(char32_t value, bool invalidByte, std::string& codes) {
  if (invalidByte) ++InvalidCount;
  if (Seen.emplace(invalidByte, value).second) {
    MissingList.push_back({value, invalidByte, Written + codes.size() - Base});
  }
  codes.push_back('?');
}

void TCp866Encoder::Decode(std::string_view input, std::string& codes, bool last) {
  const std::vector<std::int16_t>& table = Cp866Table();
  auto* decoder = static_cast<iconv_t>(Decoder);
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  // A byte gives at most a code point in the usual charsets; more waits for the next round.
  if (CodePoints.size() < std::max<std::size_t>(inLeft, 16))
    CodePoints.resize(std::max<std::size_t>(inLeft, 16));
  constexpr auto failed = static_cast<std::size_t>(-1);
  bool flushed = false;
  // Each round refills CodePoints from its front, while in and inLeft move on through the input.
  for (;;) {
    char* out = reinterpret_cast<char*>(CodePoints.data());
    std::size_t outLeft = CodePoints.size() * sizeof(char32_t);
    std::size_t result = 0;
    if (inLeft > 0) {
      result = ::iconv(decoder, &in, &inLeft, &out, &outLeft);
    } else if (last && !flushed) {
      // The end of the text ends a shift state, too.
      result = ::iconv(decoder, nullptr, nullptr, &out, &outLeft);
      // E2BIG means that the flush found no room, so it is tried again with the buffer empty.
      flushed = result != failed || errno != E2BIG;
    } else {
      break;
    }
    // Saved at once, as the appends below may allocate memory and change errno.
    const int error = errno;
    const auto* end = reinterpret_cast<const char32_t*>(out);
    // Runs after a failed conversion as well: what iconv decoded before the bad byte has to come
    // out ahead of its '?'.
    for (const char32_t* cp = CodePoints.data(); cp != end; ++cp) {
      // Code points beyond the table, such as emoji, count as missing.
      const int code = *cp < table.size() ? table[*cp] : -1;
      if (code >= 0 && code < 256) {
        codes.push_back(static_cast<char>(code));
      } else if (code >= 256) {
        codes.append(StandIns[code - 256].Text);
      } else if (*cp != ByteOrderMark || Started) {
        // A mark at the start tells the encoding; it is no text.
        AddMissing(*cp, false, codes);
      }
      Started = true;
    }
    if (result != failed || error == E2BIG || inLeft == 0) continue;
    // А is D0 90 in UTF-8. If a piece ends with D0, that byte is kept, and the next piece,
    // starting with 90, completes it to code 0x80.
    if (error == EINVAL && !last) {
      // A character cut at the end of the piece.
      Unfinished.assign(in, inLeft);
      break;
    }
    // Not text in the charset: the byte prints as '?' and the text goes on after it.
    Started = true;
    // One byte is skipped at a time, so a text that ends in E2 82, a character cut short, gives
    // two '?'. The cast keeps a byte above 127 from turning into a huge value.
    AddMissing(static_cast<unsigned char>(*in), true, codes);
    ++in;
    --inLeft;
  }
}

std::string MissingName(const TCp866Encoder::TMissing& missing) {
  char hex[8];
  if (missing.InvalidByte) {
    std::snprintf(hex, sizeof(hex), "0x%02X", static_cast<unsigned>(missing.Value));
    return FormatText(Translate("Cp866", "байт %1"), {hex});
  }
  return FormatText(Translate("Cp866", "«%1» (%2)"),
                    {CodePointUtf8(missing.Value), CodePointName(missing.Value)});
}

// Sorts the entries into characters and bytes, keeping their order, and joins the two sentences
// with "; " when both exist. An empty list gives an empty message.
std::string Cp866MissingMessage(const std::vector<TCp866Encoder::TMissing>& missing) {
  std::vector<std::string> characters;
  std::vector<std::string> bytes;
  for (const TCp866Encoder::TMissing& m : missing) {
    (m.InvalidByte ? bytes : characters).push_back(MissingName(m));
  }
  const auto join = [](const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
    return joined;
  };
  std::string message;
  if (characters.size() == 1) {
    message = FormatText(Translate("Cp866", "В кодировке CP866 нет символа %1"), {characters[0]});
  } else if (!characters.empty()) {
    message =
        FormatText(Translate("Cp866", "В кодировке CP866 нет символов %1"), {join(characters)});
  }
  if (!bytes.empty()) {
    if (!message.empty()) message += "; ";
    message += FormatText(Translate("Cp866", "Текст не в кодировке UTF-8: %1"), {join(bytes)});
  }
  return message;
}

std::string Cp866Encode(std::string_view utf8) {
  TCp866Encoder encoder;
  std::string codes;
  encoder.Encode(utf8, codes);
  encoder.Finish(codes);
  if (!encoder.Missing().empty()) throw ECp866Error(Cp866MissingMessage(encoder.Missing()));
  return codes;
}

int Cp866Code(const std::string& text) {
  for (int code = 0; code <= 255; ++code) {
    // The lowest matching code wins. Nearly every comparison opens an iconv converter, so a text
    // that matches nothing costs about five hundred of them.
    if (text == Cp866Name(code) || text == Cp866Character(code)) return code;
  }
  return -1;
}

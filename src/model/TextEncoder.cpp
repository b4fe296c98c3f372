#include "TextEncoder.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

#include "Translate.h"

namespace {

// Typography that code pages lack, and spaces that they have only among the
// codes a printer's own set or a download font may show as anything.
struct TStandIn {
  char32_t CodePoint;
  std::string_view Text;
};
constexpr TStandIn StandIns[] = {
    {0x2012, "-"},   {0x2013, "-"},  {0x2014, "-"},   // figure dash, en dash, em dash
    {0x00AB, "\""},  {0x00BB, "\""}, {0x201E, "\""},  // « » „
    {0x201C, "\""},  {0x201D, "\""},                  // “ ”
    {0x2018, "'"},   {0x2019, "'"},  {0x201A, "'"},   // ‘ ’ ‚
    {0x2026, "..."},                                  // …
    {0x00A0, " "},   {0x2007, " "},  {0x202F, " "},   // no-break spaces
    {0x2009, " "},                                    // thin space
};

constexpr char32_t ByteOrderMark = 0xFEFF;

}  // namespace

std::string_view TypographyStandIn(char32_t codePoint) {
  // Asked of every character of a text: letters pass at once.
  if (codePoint < 0xA0 || (codePoint > 0xBB && codePoint < 0x2007) || codePoint > 0x202F) {
    return {};
  }
  for (const TStandIn& standIn : StandIns) {
    if (standIn.CodePoint == codePoint) return standIn.Text;
  }
  return {};
}

TCodePageEncoder::TCodePageEncoder(const TCodePage& page, const std::string& charset)
    : CodePage(page), PassThrough(page.IsCalled(charset)) {
  if (PassThrough) return;
  iconv_t decoder = ::iconv_open(CodePointCharset, charset.c_str());
  if (decoder == reinterpret_cast<iconv_t>(-1)) {
    throw ECodePageError(
        FormatText(Translate("TextEncoder", "Система не знает кодировки «%1»"), {charset}));
  }
  Decoder = decoder;
}

TCodePageEncoder::~TCodePageEncoder() {
  if (Decoder != nullptr) ::iconv_close(static_cast<iconv_t>(Decoder));
}

void TCodePageEncoder::Encode(std::string_view piece, std::string& codes) {
  Base = codes.size();
  if (PassThrough) {
    codes.append(piece);
  } else if (Unfinished.empty()) {
    Decode(piece, codes, false);
  } else {
    const std::string joined = std::exchange(Unfinished, {}) + std::string(piece);
    Decode(joined, codes, false);
  }
  Written += codes.size() - Base;
}

void TCodePageEncoder::Finish(std::string& codes) {
  Base = codes.size();
  if (!PassThrough) Decode(std::exchange(Unfinished, {}), codes, true);
  Written += codes.size() - Base;
}

void TCodePageEncoder::AddMissing(char32_t value, bool invalidByte, std::string& codes) {
  if (invalidByte) ++InvalidCount;
  if (Seen.emplace(invalidByte, value).second) {
    MissingList.push_back({value, invalidByte, Written + codes.size() - Base});
  }
  codes.push_back('?');
}

void TCodePageEncoder::Decode(std::string_view input, std::string& codes, bool last) {
  auto* decoder = static_cast<iconv_t>(Decoder);
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  // A byte gives at most a code point in the usual charsets; more waits for the next round.
  if (CodePoints.size() < std::max<std::size_t>(inLeft, 16))
    CodePoints.resize(std::max<std::size_t>(inLeft, 16));
  constexpr auto failed = static_cast<std::size_t>(-1);
  bool flushed = false;
  for (;;) {
    char* out = reinterpret_cast<char*>(CodePoints.data());
    std::size_t outLeft = CodePoints.size() * sizeof(char32_t);
    std::size_t result = 0;
    if (inLeft > 0) {
      result = ::iconv(decoder, &in, &inLeft, &out, &outLeft);
    } else if (last && !flushed) {
      // The end of the text ends a shift state, too.
      result = ::iconv(decoder, nullptr, nullptr, &out, &outLeft);
      flushed = result != failed || errno != E2BIG;
    } else {
      break;
    }
    const int error = errno;
    const auto* end = reinterpret_cast<const char32_t*>(out);
    for (const char32_t* cp = CodePoints.data(); cp != end; ++cp) {
      // Typography first: its stand-in wins over a code the page has for it.
      if (const std::string_view standIn = TypographyStandIn(*cp); !standIn.empty()) {
        codes.append(standIn);
      } else if (const int code = CodePage.Code(*cp); code >= 0) {
        codes.push_back(static_cast<char>(code));
      } else if (*cp != ByteOrderMark || Started) {
        // A mark at the start tells the encoding; it is no text.
        AddMissing(*cp, false, codes);
      }
      Started = true;
    }
    if (result != failed || error == E2BIG || inLeft == 0) continue;
    if (error == EINVAL && !last) {
      // A character cut at the end of the piece.
      Unfinished.assign(in, inLeft);
      break;
    }
    // Not text in the charset: the byte prints as '?' and the text goes on after it.
    Started = true;
    AddMissing(static_cast<unsigned char>(*in), true, codes);
    ++in;
    --inLeft;
  }
}

std::string MissingName(const TCodePageEncoder::TMissing& missing) {
  char hex[8];
  if (missing.InvalidByte) {
    std::snprintf(hex, sizeof(hex), "0x%02X", static_cast<unsigned>(missing.Value));
    return FormatText(Translate("TextEncoder", "байт %1"), {hex});
  }
  return FormatText(Translate("TextEncoder", "«%1» (%2)"),
                    {CodePointUtf8(missing.Value), CodePointName(missing.Value)});
}

std::string MissingMessage(const TCodePage& page,
                           const std::vector<TCodePageEncoder::TMissing>& missing) {
  std::vector<std::string> characters;
  std::vector<std::string> bytes;
  for (const TCodePageEncoder::TMissing& m : missing) {
    (m.InvalidByte ? bytes : characters).push_back(MissingName(m));
  }
  const auto join = [](const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
    return joined;
  };
  std::string message;
  const std::string name(page.Name());
  if (characters.size() == 1) {
    message = FormatText(Translate("TextEncoder", "В кодировке %1 нет символа %2"),
                         {name, characters[0]});
  } else if (!characters.empty()) {
    message = FormatText(Translate("TextEncoder", "В кодировке %1 нет символов %2"),
                         {name, join(characters)});
  }
  if (!bytes.empty()) {
    if (!message.empty()) message += "; ";
    message +=
        FormatText(Translate("TextEncoder", "Текст не в кодировке UTF-8: %1"), {join(bytes)});
  }
  return message;
}

std::string EncodeText(const TCodePage& page, std::string_view utf8) {
  TCodePageEncoder encoder(page);
  std::string codes;
  encoder.Encode(utf8, codes);
  encoder.Finish(codes);
  if (!encoder.Missing().empty()) throw ECodePageError(MissingMessage(page, encoder.Missing()));
  return codes;
}

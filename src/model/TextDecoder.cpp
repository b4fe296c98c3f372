#include "TextDecoder.h"

#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <iterator>

#include "CodePage.h"
#include "Translate.h"

namespace {

// Typography that code pages lack, signs that few fonts have, and spaces
// that code pages have only among the codes a printer's own set or a
// download font may show as anything. In order of the code points.
struct TStandIn {
  char32_t CodePoint;
  std::u32string_view Text;
};
constexpr TStandIn StandIns[] = {
    {0x00A0, U" "},   {0x00AB, U"\""},  {0x00BB, U"\""},  // no-break space, « »
    {0x2007, U" "},   {0x2009, U" "},                     // figure space, thin space
    {0x2012, U"-"},   {0x2013, U"-"},   {0x2014, U"-"},   // figure dash, en dash, em dash
    {0x2018, U"'"},   {0x2019, U"'"},   {0x201A, U"'"},   // ‘ ’ ‚
    {0x201C, U"\""},  {0x201D, U"\""},  {0x201E, U"\""},  // “ ” „
    {0x2026, U"..."}, {0x202F, U" "},                     // …, narrow no-break space
    {0x20BC, U"AZN"}, {0x20BE, U"GEL"},                   // ₼ ₾
    {0x2103, U"°C"},  {0x2109, U"°F"},                    // ℃ ℉
};

constexpr char32_t ByteOrderMark = 0xFEFF;

bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F; }

}  // namespace

std::u32string_view TypographyStandIn(char32_t codePoint) {
  // Asked of every character of a text: letters pass at once.
  if (codePoint < StandIns[0].CodePoint || (codePoint > 0xBB && codePoint < 0x2007) ||
      codePoint > std::end(StandIns)[-1].CodePoint) {
    return {};
  }
  const auto found =
      std::lower_bound(std::begin(StandIns), std::end(StandIns), codePoint,
                       [](const TStandIn& standIn, char32_t c) { return standIn.CodePoint < c; });
  return found != std::end(StandIns) && found->CodePoint == codePoint ? found->Text
                                                                      : std::u32string_view{};
}

TTextDecoder::TTextDecoder(const std::string& charset, TPrintable printable)
    : Printable(std::move(printable)), Known(0x10000, -1) {
  // CP866 is read through its table, fast: a DOS program's output.
  if (Cp866().IsCalled(charset)) return;
  iconv_t decoder = ::iconv_open(CodePointCharset, charset.c_str());
  if (decoder == reinterpret_cast<iconv_t>(-1)) {
    throw ETextError(
        FormatText(Translate("TextDecoder", "Система не знает кодировки «%1»"), {charset}));
  }
  Decoder = decoder;
}

TTextDecoder::~TTextDecoder() {
  if (Decoder != nullptr) ::iconv_close(static_cast<iconv_t>(Decoder));
}

void TTextDecoder::Decode(std::string_view piece, std::u32string& text) {
  Base = text.size();
  if (Decoder == nullptr) {
    const TCodePage& cp866 = Cp866();
    CodePoints.resize(piece.size());
    for (std::size_t i = 0; i < piece.size(); ++i) {
      CodePoints[i] = cp866.Character(static_cast<unsigned char>(piece[i]));
    }
    PutAll(CodePoints.data(), CodePoints.data() + piece.size(), text);
  } else if (Unfinished.empty()) {
    Convert(piece, text, false);
  } else {
    const std::string joined = std::exchange(Unfinished, {}) + std::string(piece);
    Convert(joined, text, false);
  }
  Written += text.size() - Base;
}

void TTextDecoder::Finish(std::u32string& text) {
  Base = text.size();
  if (Decoder != nullptr) Convert(std::exchange(Unfinished, {}), text, true);
  Written += text.size() - Base;
}

void TTextDecoder::AddMissing(char32_t value, bool invalidByte, std::u32string& text) {
  if (invalidByte) ++InvalidCount;
  if (Seen.emplace(invalidByte, value).second) {
    MissingList.push_back({value, invalidByte, Written + text.size() - Base});
  }
  text.push_back(U'?');
}

void TTextDecoder::PutAll(const char32_t* from, const char32_t* to, std::u32string& text) {
  // A mark at the start tells the encoding; it is no text.
  if (from != to && !std::exchange(Started, true) && *from == ByteOrderMark) ++from;
  text.reserve(text.size() + static_cast<std::size_t>(to - from));
  for (; from != to; ++from) {
    // What passes as it is, the most of a text, at once.
    const char32_t c = *from;
    if (c < Known.size() && Known[c] == 1) {
      text.push_back(c);
    } else {
      Put(c, text);
    }
  }
}

void TTextDecoder::Put(char32_t c, std::u32string& text) {
  // Asked once for each character of a text, of a few hundred characters.
  if (c < Known.size()) {
    std::int8_t& known = Known[c];
    if (known < 0) known = IsControl(c) || (Printable(c) && TypographyStandIn(c) != U" ") ? 1 : 0;
    if (known == 1) {
      text.push_back(c);
      return;
    }
  } else if (Printable(c)) {
    text.push_back(c);
    return;
  }
  const std::u32string_view standIn = TypographyStandIn(c);
  if (!standIn.empty() &&
      std::all_of(standIn.begin(), standIn.end(), [this](char32_t s) { return Printable(s); })) {
    text.append(standIn);
    return;
  }
  AddMissing(c, false, text);
}

void TTextDecoder::Convert(std::string_view input, std::u32string& text, bool last) {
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
    PutAll(CodePoints.data(), end, text);
    if (result != failed || error == E2BIG || inLeft == 0) continue;
    if (error == EINVAL && !last) {
      // A character cut at the end of the piece.
      Unfinished.assign(in, inLeft);
      break;
    }
    // Not text in the charset: the byte prints as '?' and the text goes on after it.
    Started = true;
    AddMissing(static_cast<unsigned char>(*in), true, text);
    ++in;
    --inLeft;
  }
}

std::string MissingName(const TTextDecoder::TMissing& missing) {
  char hex[8];
  if (missing.InvalidByte) {
    std::snprintf(hex, sizeof(hex), "0x%02X", static_cast<unsigned>(missing.Value));
    return FormatText(Translate("TextDecoder", "байт %1"), {hex});
  }
  return FormatText(Translate("TextDecoder", "«%1» (%2)"),
                    {CodePointUtf8(missing.Value), CodePointName(missing.Value)});
}

std::string MissingMessage(const std::vector<TTextDecoder::TMissing>& missing) {
  std::vector<std::string> characters;
  std::vector<std::string> bytes;
  for (const TTextDecoder::TMissing& m : missing) {
    (m.InvalidByte ? bytes : characters).push_back(MissingName(m));
  }
  const auto join = [](const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
    return joined;
  };
  std::string message;
  if (characters.size() == 1) {
    message = FormatText(Translate("TextDecoder",
                                   "Символа %1 нет ни в шрифте, ни в принтере, ни в "
                                   "наборе глифов"),
                         {characters[0]});
  } else if (!characters.empty()) {
    message = FormatText(Translate("TextDecoder",
                                   "Символов %1 нет ни в шрифте, ни в принтере, ни в "
                                   "наборе глифов"),
                         {join(characters)});
  }
  if (!bytes.empty()) {
    if (!message.empty()) message += "; ";
    message +=
        FormatText(Translate("TextDecoder", "Текст не в кодировке UTF-8: %1"), {join(bytes)});
  }
  return message;
}

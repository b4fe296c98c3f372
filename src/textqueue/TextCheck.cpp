#include "TextCheck.h"

#include "Translate.h"

namespace {

// A text with more than one byte in this many that the charset cannot read
// is in another charset, or no text at all; a stray one is printed as '?'.
constexpr std::size_t InvalidShare = 8;

}  // namespace

std::optional<std::string> TTextSample::Refusal(const std::string& charset) const {
  if (NulCharacters > 0) {
    return FormatText(Translate("TextCheck",
                                "Задание не напечатано: это не текст в кодировке %1, в нём есть "
                                "нулевые байты (двоичный файл?). Байты как есть печатает lp -o "
                                "raw"),
                      {charset});
  }
  if (InvalidBytes * InvalidShare > Bytes) {
    return FormatText(Translate("TextCheck",
                                "Задание не напечатано: это не текст в кодировке %1 (%2 из первых "
                                "%3 байт в ней не читаются). Кодировку текста задаёт -o "
                                "dotfont-charset=…, байты как есть печатает lp -o raw"),
                      {charset, std::to_string(InvalidBytes), std::to_string(Bytes)});
  }
  return std::nullopt;
}

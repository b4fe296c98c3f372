/*
 * Sends texts through one shared function pointer and fills numbered placeholders in a separate
 * step, so that a translation can reorder its arguments.
 */
#include "Translate.h"

#include <cerrno>
#include <vector>

namespace {

TTranslator Translator = nullptr;

}  // namespace

void SetTranslator(TTranslator translator) { Translator = translator; }

TTranslator CurrentTranslator() { return Translator; }

std::string Translate(const char* context, const char* text) {
  if (Translator == nullptr) return text;
  // Messages are translated while errno still holds their reason.
  const int error = errno;
  std::string translated = Translator(context, text);
  errno = error;
  return translated;
}

std::string FormatText(const std::string& text, std::initializer_list<std::string> args) {
  const std::vector<std::string> values(args);
  std::string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // %1..%9; anything else after % stays as it is.
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      // "%3" gives index 2. With only two values the test below fails, and the percent sign and
      // its digit are copied as they stand.
      const std::size_t n = static_cast<std::size_t>(text[i + 1] - '1');
      if (n < values.size()) {
        // The inserted value is not scanned again, so a "%1" inside an argument stays literal.
        result += values[n];
        ++i;
        continue;
      }
    }
    result += text[i];
  }
  return result;
}

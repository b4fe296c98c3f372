/*
 * Turns argv into the text Qt's parser works on, and turns that text back into the original bytes.
 * Arguments drops the window options Qt takes for itself and passes the rest through ArgumentText,
 * which maps a byte that is not part of valid UTF-8 to a lone surrogate. ArgumentBytes reverses
 * the mapping, so a value taken from the parser can still name a file whose name is not UTF-8.
 */
#include "Arguments.h"

namespace {

// The options Qt's window takes out of the command line itself (QGuiApplication,
// QApplication and the X11 platform), and whether each takes a value.
struct TQtOption {
  std::string_view Name;
  bool TakesValue;
};
constexpr TQtOption QtOptions[] = {
    {"platform", true},        {"platformpluginpath", true},
    {"platformtheme", true},   {"plugin", true},
    {"qwindowgeometry", true}, {"geometry", true},
    {"qwindowtitle", true},    {"title", true},
    {"qwindowicon", true},     {"icon", true},
    {"display", true},         {"name", true},
    {"session", true},         {"style", true},
    {"stylesheet", true},      {"qmljsdebugger", true},
    {"reverse", false},        {"widgetcount", false},
    {"nograb", false},         {"dograb", false},
    {"sync", false},           {"testability", false},
};

// How many arguments from argv[i] on are a Qt option and its value; 0 for none.
int QtOptionLength(int argc, char** argv, int i) {
  std::string_view arg = argv[i];
  if (!arg.starts_with("-")) return 0;
  // One dash or two name the same option: "-style" and "--style" both leave "style".
  arg.remove_prefix(arg.starts_with("--") ? 2 : 1);
  const std::size_t equals = arg.find('=');
  const std::string_view name = arg.substr(0, equals);
  for (const TQtOption& option : QtOptions) {
    if (option.Name != name) continue;
    // "-style fusion" counts as 2 and "-style=fusion" as 1. At the end of argv a missing value
    // also gives 1, so the caller's index stays within argc.
    const bool valueFollows = option.TakesValue && equals == std::string_view::npos;
    return valueFollows && i + 1 < argc ? 2 : 1;
  }
  return 0;
}

}  // namespace

QString ArgumentText(std::string_view bytes) {
  QString text;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
    const unsigned lead = byte(i);
    // Bytes 80..C1 and F5..FF cannot start a sequence and get length 0.
    const std::size_t length = lead < 0x80                   ? 1
                               : lead >= 0xC2 && lead < 0xE0 ? 2
                               : lead >= 0xE0 && lead < 0xF0 ? 3
                               : lead >= 0xF0 && lead < 0xF5 ? 4
                                                             : 0;
    // The mask keeps the lead byte's payload bits: for C3 A9 it is 1F, leaving 3, and the loop
    // makes (3 << 6) | 29 = U+00E9.
    char32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = length != 0 && i + length <= bytes.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      valid = (byte(i + k) & 0xC0) == 0x80;
      codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are no UTF-8 either.
    const char32_t lowest[] = {0, 0, 0x80, 0x800, 0x10000};
    valid = valid && codePoint >= lowest[length] && codePoint <= 0x10FFFF &&
            (codePoint < 0xD800 || codePoint > 0xDFFF);
    if (!valid) {
      // A byte below 80 is valid by itself, so the result lies in U+DC80..U+DCFF. Only this byte
      // is skipped; the next one is tried as a fresh start.
      text += QChar(static_cast<char16_t>(0xDC00 + lead));
      ++i;
      continue;
    }
    text += QString::fromUcs4(&codePoint, 1);
    i += length;
  }
  return text;
}

std::string ArgumentBytes(const QString& text) {
  std::string bytes;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i].unicode();
    if (unit >= 0xDC80 && unit <= 0xDCFF) {
      bytes.push_back(static_cast<char>(unit - 0xDC00));
      continue;
    }
    // A pair is converted whole. Skipping its low half also matters: U+10080 is D800 DC80, and
    // that DC80 must not be taken for a kept byte.
    const qsizetype length = QChar::isHighSurrogate(unit) && i + 1 < text.size() ? 2 : 1;
    bytes += text.mid(i, length).toStdString();
    i += length - 1;
  }
  return bytes;
}

QStringList Arguments(int argc, char** argv) {
  QStringList args;
  for (int i = 0; i < argc;) {
    // argv[0] stays, because the parser takes the first entry for the program's name.
    const int qt = i > 0 ? QtOptionLength(argc, argv, i) : 0;
    if (qt > 0) {
      i += qt;
      continue;
    }
    args << ArgumentText(argv[i]);
    ++i;
  }
  return args;
}

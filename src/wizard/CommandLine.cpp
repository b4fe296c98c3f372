#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Application.h"
#include "SendFont.h"
#include "SpoolerLoader.h"

namespace {

// The options, declared once for both the check and the run.
struct TOptions {
  QCommandLineOption Send{
      "send",
      QCoreApplication::translate("CommandLine",
                                  "Отправить файл шрифта FILE на принтер, не открывая окна."),
      "FILE"};
  QCommandLineOption Printer{
      "printer",
      QCoreApplication::translate("CommandLine",
                                  "Принтер для --send (имя или имя/экземпляр); без него — принтер "
                                  "по умолчанию."),
      "NAME[/INSTANCE]"};
  QCommandLineOption Text{
      "text",
      QCoreApplication::translate("CommandLine",
                                  "Напечатать после шрифта строку TEXT (в кодировке CP866)."),
      "TEXT"};
  QCommandLineOption ListPrinters{
      "list-printers", QCoreApplication::translate(
                           "CommandLine", "Перечислить принтеры; принтер по умолчанию отмечен.")};
  QCommandLineParser Parser;

  TOptions() {
    Parser.setApplicationDescription(QCoreApplication::translate(
        "CommandLine", "Мастер загружаемых шрифтов для 9-игольчатых матричных принтеров ESC/P."));
    Parser.addHelpOption();
    Parser.addVersionOption();
    Parser.addOptions({Send, Printer, Text, ListPrinters});
    Parser.addPositionalArgument(
        "FILE", QCoreApplication::translate("CommandLine", "Открыть файл шрифта в окне мастера."),
        "[FILE]");
  }

  bool WantsCommandLine() const {
    for (const QCommandLineOption* option : {&Send, &Printer, &Text, &ListPrinters}) {
      if (Parser.isSet(*option)) return true;
    }
    return Parser.isSet("help") || Parser.isSet("help-all") || Parser.isSet("version");
  }
};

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
  arg.remove_prefix(arg.starts_with("--") ? 2 : 1);
  const std::size_t equals = arg.find('=');
  const std::string_view name = arg.substr(0, equals);
  for (const TQtOption& option : QtOptions) {
    if (option.Name != name) continue;
    const bool valueFollows = option.TakesValue && equals == std::string_view::npos;
    return valueFollows && i + 1 < argc ? 2 : 1;
  }
  return 0;
}

// UTF-8 bytes as text; a byte that is no UTF-8 becomes a lone surrogate
// U+DC80..U+DCFF, which ArgumentBytes turns back into it: a file name keeps
// its bytes, whatever they are, as the file system has them.
QString ArgumentText(std::string_view bytes) {
  QString text;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
    const unsigned lead = byte(i);
    const std::size_t length = lead < 0x80                   ? 1
                               : lead >= 0xC2 && lead < 0xE0 ? 2
                               : lead >= 0xE0 && lead < 0xF0 ? 3
                               : lead >= 0xF0 && lead < 0xF5 ? 4
                                                             : 0;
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
    const qsizetype length = QChar::isHighSurrogate(unit) && i + 1 < text.size() ? 2 : 1;
    bytes += text.mid(i, length).toStdString();
    i += length - 1;
  }
  return bytes;
}

// The arguments as the parser takes them, Qt's own left out.
QStringList Arguments(int argc, char** argv) {
  QStringList args;
  for (int i = 0; i < argc;) {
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

int Fail(const std::string& reason) {
  std::fprintf(stderr, "dotfont: %s\n", reason.c_str());
  return 1;
}

int ListPrinters(TSpooler& spooler) {
  const TPrinterList list = spooler.GetPrinterList();
  if (list.Printers.empty()) {
    if (const std::string reason = spooler.LastErrorText(); !reason.empty()) return Fail(reason);
    std::fprintf(stderr, "dotfont: %s\n",
                 QCoreApplication::translate("CommandLine", "принтеров нет").toStdString().c_str());
    return 0;
  }
  for (std::size_t i = 0; i < list.Printers.size(); ++i) {
    std::printf("%s\n", PrinterEntry(list, i).c_str());
  }
  return 0;
}

}  // namespace

bool IsCommandLineRun(int argc, char** argv) {
  TOptions options;
  // An option neither of ours nor Qt's is answered here, without a window.
  if (!options.Parser.parse(Arguments(argc, argv))) return true;
  return options.WantsCommandLine();
}

int RunCommandLine(int argc, char** argv) {
  // Read before the application: it takes its own options out of argv.
  const QStringList arguments = Arguments(argc, argv);
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName("dotfont");
  QCoreApplication::setApplicationVersion(DOTFONT_VERSION);
  UseSystemLanguage();
  TOptions options;
  QCommandLineParser& parser = options.Parser;
  if (!parser.parse(arguments)) {
    std::fprintf(stderr, "dotfont: %s\n\n%s", ArgumentBytes(parser.errorText()).c_str(),
                 parser.helpText().toStdString().c_str());
    return 2;
  }
  // Help and version exit here, with status 0.
  if (parser.isSet("help-all")) parser.showHelp(0);  // Qt's own options too
  if (parser.isSet("help")) parser.showHelp(0);
  if (parser.isSet("version")) parser.showVersion();

  const bool send = parser.isSet(options.Send);
  if (send && parser.isSet(options.ListPrinters)) {
    return Fail(QCoreApplication::translate("CommandLine", "--send и --list-printers не сочетаются")
                    .toStdString());
  }
  if (!send && (parser.isSet(options.Printer) || parser.isSet(options.Text))) {
    return Fail(QCoreApplication::translate("CommandLine",
                                            "--printer и --text действуют только вместе с --send")
                    .toStdString());
  }
  if (!parser.positionalArguments().isEmpty()) {
    return Fail(ArgumentBytes(QCoreApplication::translate("CommandLine", "лишний аргумент: %1")
                                  .arg(parser.positionalArguments().first())));
  }

  const std::unique_ptr<TSpooler> spooler = LoadCupsSpooler();
  try {
    if (!send) return ListPrinters(*spooler);
    const std::string text = ArgumentBytes(parser.value(options.Text));
    const TRawJob job = SendDownloadFont(
        *spooler, ArgumentBytes(parser.value(options.Printer)),
        ArgumentBytes(parser.value(options.Send)),
        text.empty() ? std::nullopt : std::optional<std::string>(SampleTextCodes(text)));
    std::printf("%s\n", SentMessage(job).c_str());
    return 0;
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}

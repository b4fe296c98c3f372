#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Application.h"
#include "SendFont.h"
#include "SpoolerLoader.h"
#include "TextPrinter.h"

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
  QCommandLineOption AddPrinter{
      "add-printer",
      QCoreApplication::translate("CommandLine",
                                  "Создать (или обновить) принтер NAME для текстов: файлы "
                                  "печатаются в текстовом режиме шрифтом из --font."),
      "NAME"};
  QCommandLineOption Device{
      "device",
      QCoreApplication::translate("CommandLine",
                                  "Устройство для --add-printer, как его называет lpinfo -v."),
      "URI"};
  QCommandLineOption Font{
      "font", QCoreApplication::translate("CommandLine", "Файл шрифта для --add-printer."), "FILE"};
  QCommandLineOption Default{
      "default", QCoreApplication::translate(
                     "CommandLine", "Сделать принтер из --add-printer принтером по умолчанию.")};
  QCommandLineOption Ppd{
      "ppd",
      QCoreApplication::translate("CommandLine",
                                  "Вывести PPD принтера для текстов со шрифтом FILE (для lpadmin "
                                  "-P)."),
      "FILE"};
  QCommandLineParser Parser;

  TOptions() {
    Parser.setApplicationDescription(QCoreApplication::translate(
        "CommandLine", "Мастер загружаемых шрифтов для 9-игольчатых матричных принтеров ESC/P."));
    Parser.addHelpOption();
    Parser.addVersionOption();
    Parser.addOptions({Send, Printer, Text, ListPrinters, AddPrinter, Device, Font, Default, Ppd});
    Parser.addPositionalArgument(
        "FILE", QCoreApplication::translate("CommandLine", "Открыть файл шрифта в окне мастера."),
        "[FILE]");
  }

  bool WantsCommandLine() const {
    for (const QCommandLineOption* option :
         {&Send, &Printer, &Text, &ListPrinters, &AddPrinter, &Device, &Font, &Default, &Ppd}) {
      if (Parser.isSet(*option)) return true;
    }
    return Parser.isSet("help") || Parser.isSet("help-all") || Parser.isSet("version");
  }
};

QStringList Arguments(int argc, char** argv) {
  QStringList args;
  for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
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

// The bytes of an option's value as given: the parser's value went through
// the locale's decoding, which makes bytes that are no UTF-8 into U+FFFD.
std::string GivenValue(int argc, char** argv, const QCommandLineParser& parser,
                       const QCommandLineOption& option) {
  const QString parsed = parser.value(option);
  const std::string name = "--" + option.names().first().toStdString();
  for (int i = argc - 1; i > 0; --i) {
    const std::string_view arg = argv[i];
    const char* value = arg == name && i + 1 < argc   ? argv[i + 1]
                        : arg.starts_with(name + "=") ? argv[i] + name.size() + 1
                                                      : nullptr;
    if (value != nullptr && QString::fromLocal8Bit(value) == parsed) return value;
  }
  return parsed.toStdString();
}

// dotfont --add-printer and --ppd: a text queue with the font.
int RunTextPrinter(TOptions& options) {
  const QCommandLineParser& parser = options.Parser;
  if (parser.isSet(options.Ppd)) {
    try {
      const std::string ppd = TextPrinterPpd(parser.value(options.Ppd).toStdString());
      std::fwrite(ppd.data(), 1, ppd.size(), stdout);
      return std::fflush(stdout) == 0 ? 0 : Fail(std::strerror(errno));
    } catch (const std::exception& e) {
      return Fail(e.what());
    }
  }
  if (!parser.isSet(options.Device) || !parser.isSet(options.Font)) {
    return Fail(
        QCoreApplication::translate("CommandLine", "для --add-printer нужны --device и --font")
            .toStdString());
  }
  const std::unique_ptr<TSpooler> spooler = LoadCupsSpooler();
  try {
    const std::string done = AddTextPrinter(
        *spooler,
        {parser.value(options.AddPrinter).toStdString(), parser.value(options.Device).toStdString(),
         parser.value(options.Font).toStdString(), parser.isSet(options.Default)});
    std::printf("%s\n", done.c_str());
    return 0;
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}

}  // namespace

bool IsCommandLineRun(int argc, char** argv) {
  TOptions options;
  // Unknown options belong to Qt (-style, -platform) or to a bad command line;
  // only ours decide.
  options.Parser.parse(Arguments(argc, argv));
  return options.WantsCommandLine();
}

int RunCommandLine(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName("dotfont");
  QCoreApplication::setApplicationVersion(DOTFONT_VERSION);
  UseSystemLanguage();
  TOptions options;
  QCommandLineParser& parser = options.Parser;
  if (!parser.parse(QCoreApplication::arguments())) {
    return Fail(parser.errorText().toStdString());
  }
  // Help and version exit here, with status 0.
  if (parser.isSet("help-all")) parser.showHelp(0);  // Qt's own options too
  if (parser.isSet("help")) parser.showHelp(0);
  if (parser.isSet("version")) parser.showVersion();

  const bool send = parser.isSet(options.Send);
  const bool textPrinter = parser.isSet(options.AddPrinter) || parser.isSet(options.Ppd);
  if (textPrinter && (send || parser.isSet(options.ListPrinters) ||
                      (parser.isSet(options.AddPrinter) && parser.isSet(options.Ppd)))) {
    return Fail(QCoreApplication::translate(
                    "CommandLine", "--add-printer, --ppd, --send и --list-printers не сочетаются")
                    .toStdString());
  }
  if (!parser.isSet(options.AddPrinter) &&
      (parser.isSet(options.Device) || parser.isSet(options.Font) ||
       parser.isSet(options.Default))) {
    return Fail(
        QCoreApplication::translate("CommandLine",
                                    "--device, --font и --default действуют только вместе с "
                                    "--add-printer")
            .toStdString());
  }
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
    return Fail(QCoreApplication::translate("CommandLine", "лишний аргумент: %1")
                    .arg(parser.positionalArguments().first())
                    .toStdString());
  }

  if (textPrinter) return RunTextPrinter(options);

  const std::unique_ptr<TSpooler> spooler = LoadCupsSpooler();
  try {
    if (!send) return ListPrinters(*spooler);
    const std::string text = GivenValue(argc, argv, parser, options.Text);
    const TRawJob job = SendDownloadFont(
        *spooler, parser.value(options.Printer).toStdString(),
        parser.value(options.Send).toStdString(),
        text.empty() ? std::nullopt : std::optional<std::string>(SampleTextCodes(text)));
    std::printf("%s\n", SentMessage(job).c_str());
    return 0;
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}

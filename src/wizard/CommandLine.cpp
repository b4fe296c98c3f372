#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>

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

  const std::unique_ptr<TSpooler> spooler = LoadCupsSpooler();
  try {
    if (!send) return ListPrinters(*spooler);
    const std::string text = parser.value(options.Text).toStdString();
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

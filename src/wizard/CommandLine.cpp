#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Application.h"
#include "BitmapDots.h"
#include "FillRange.h"
#include "FontDots.h"
#include "FontFile.h"
#include "SendFont.h"
#include "SpoolerLoader.h"
#include "TextPrinter.h"
#include "WizardPass.h"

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
  QCommandLineOption Make{
      "make",
      QCoreApplication::translate("CommandLine",
                                  "Сделать файл шрифта OUT из шрифта --from, не открывая окна."),
      "OUT"};
  QCommandLineOption From{
      "from",
      QCoreApplication::translate("CommandLine",
                                  "Шрифт для --make: установленный шрифт (семейство, как в списке "
                                  "«Символы из шрифта») или файл шрифта PSF или BDF."),
      "SOURCE"};
  QCommandLineOption First{
      "first",
      QCoreApplication::translate("CommandLine", "Код первого символа (по умолчанию %1).")
          .arg(TPassInputs{}.FirstCode),
      "N"};
  QCommandLineOption Last{
      "last",
      QCoreApplication::translate("CommandLine", "Код последнего символа (по умолчанию %1).")
          .arg(TPassInputs{}.LastCode),
      "M"};
  QCommandLineOption DrawBoxDrawing{
      "draw-box-drawing",
      QCoreApplication::translate("CommandLine",
                                  "Нарисовать и псевдографику (176–223), а не оставлять её "
                                  "принтеру.")};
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
    Parser.addOptions({Send, Printer, Text, ListPrinters, Make, From, First, Last, DrawBoxDrawing,
                       AddPrinter, Device, Font, Default, Ppd});
    Parser.addPositionalArgument(
        "FILE", QCoreApplication::translate("CommandLine", "Открыть файл шрифта в окне мастера."),
        "[FILE]");
  }

  bool WantsCommandLine() const {
    for (const QCommandLineOption* option :
         {&Send, &Printer, &Text, &ListPrinters, &Make, &From, &First, &Last, &DrawBoxDrawing,
          &AddPrinter, &Device, &Font, &Default, &Ppd}) {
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

// A command line that is not ours: the reason and the usage on stderr, status 2.
int Usage(const QString& reason) {
  const TOptions options;
  std::fprintf(stderr, "dotfont: %s\n%s", reason.toStdString().c_str(),
               options.Parser.helpText().toStdString().c_str());
  return 2;
}

// The value of --from in the arguments, as given; empty without one.
QString SourceArgument(const QStringList& args) {
  for (qsizetype i = 1; i < args.size(); ++i) {
    if (args[i] == "--from" && i + 1 < args.size()) return args[i + 1];
    if (args[i].startsWith("--from=")) return args[i].mid(7);
  }
  return {};
}

// A source that names a file is a bitmap font; any other, an installed family.
bool IsFontFile(const QString& source) {
  return source.contains('/') || QFileInfo(source).isFile();
}

int Make(const TOptions& options) {
  const QCommandLineParser& parser = options.Parser;
  for (const QCommandLineOption* option :
       {&options.Send, &options.Printer, &options.Text, &options.ListPrinters, &options.AddPrinter,
        &options.Device, &options.Font, &options.Default, &options.Ppd}) {
    if (parser.isSet(*option)) {
      return Usage(QCoreApplication::translate("CommandLine", "--make не сочетается с --%1")
                       .arg(option->names().first()));
    }
  }
  if (!parser.isSet(options.From)) {
    return Usage(QCoreApplication::translate("CommandLine", "для --make нужен --from"));
  }
  if (!parser.positionalArguments().isEmpty()) {
    return Usage(QCoreApplication::translate("CommandLine", "лишний аргумент: %1")
                     .arg(parser.positionalArguments().first()));
  }
  // The setup page's range unless the command line names another.
  int codes[2] = {TPassInputs{}.FirstCode, TPassInputs{}.LastCode};
  const QCommandLineOption* bounds[2] = {&options.First, &options.Last};
  for (int i = 0; i < 2; ++i) {
    if (!parser.isSet(*bounds[i])) continue;
    bool number = false;
    codes[i] = parser.value(*bounds[i]).toInt(&number);
    if (!number || codes[i] < 32 || codes[i] > 255) {
      return Usage(QCoreApplication::translate("CommandLine", "--%1: код %2 вне диапазона 32..255")
                       .arg(bounds[i]->names().first(), parser.value(*bounds[i])));
    }
  }
  const auto [first, last] = codes;
  if (first > last) {
    return Usage(QCoreApplication::translate("CommandLine",
                                             "код первого символа %1 больше кода последнего %2")
                     .arg(first)
                     .arg(last));
  }

  const QString source = parser.value(options.From);
  std::vector<std::optional<TDots>> glyphs;
  if (IsFontFile(source)) {
    const TBitmapDots font(ReadBitmapFont(source.toStdString()), DefaultBaselineRow);
    for (int code = first; code <= last; ++code) glyphs.push_back(font.Dots(code));
  } else {
    if (!QFontDatabase::families().contains(source, Qt::CaseInsensitive)) {
      return Fail(QCoreApplication::translate("CommandLine", "шрифт «%1» не установлен")
                      .arg(source)
                      .toStdString());
    }
    const TFontDots font(QFont(source), DefaultBaselineRow);
    for (int code = first; code <= last; ++code) glyphs.push_back(font.Dots(code));
  }

  TSymbolList symbols;
  symbols.Build(first, last);
  const TFillChoice choice{true, !parser.isSet(options.DrawBoxDrawing)};
  FillRange(symbols, first, last, glyphs, choice);
  const std::string out = parser.value(options.Make).toStdString();
  WriteDownloadFile(out, HeaderOptions{}, first, last, symbols);

  int drawn = 0, left = 0;
  for (int code = first; code <= last; ++code) {
    const TESymbol& symbol = symbols.ForCode(code);
    left += symbol.LeftToPrinter;
    drawn += !symbol.LeftToPrinter && glyphs[static_cast<std::size_t>(code - first)].has_value();
  }
  std::printf("%s\n", QCoreApplication::translate(
                          "CommandLine",
                          "Сохранено в «%1»: коды %2–%3, нарисовано символов: %4, оставлено "
                          "принтеру: %5, нет в шрифте: %6.")
                          .arg(QString::fromStdString(out))
                          .arg(first)
                          .arg(last)
                          .arg(drawn)
                          .arg(left)
                          .arg(last - first + 1 - drawn - left)
                          .toStdString()
                          .c_str());
  return 0;
}

// dotfont --make: an installed family needs Qt's fonts, and so a GUI
// application, offscreen when there is no display; a font file needs none.
int RunMake(int argc, char** argv) {
  const QStringList args = Arguments(argc, argv);
  std::unique_ptr<QCoreApplication> app;
  if (const QString source = SourceArgument(args); !source.isEmpty() && !IsFontFile(source)) {
    const bool display =
        std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    if (!display && std::getenv("QT_QPA_PLATFORM") == nullptr) {
      ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    app = std::make_unique<QGuiApplication>(argc, argv);
  } else {
    app = std::make_unique<QCoreApplication>(argc, argv);
  }
  QCoreApplication::setApplicationName("dotfont");
  QCoreApplication::setApplicationVersion(DOTFONT_VERSION);
  UseSystemLanguage();
  TOptions options;
  if (!options.Parser.parse(QCoreApplication::arguments())) {
    return Usage(options.Parser.errorText());
  }
  try {
    return Make(options);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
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
  {
    TOptions options;
    options.Parser.parse(Arguments(argc, argv));
    if (options.Parser.isSet(options.Make)) return RunMake(argc, argv);
  }
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName("dotfont");
  QCoreApplication::setApplicationVersion(DOTFONT_VERSION);
  UseSystemLanguage();
  TOptions options;
  QCommandLineParser& parser = options.Parser;
  if (!parser.parse(QCoreApplication::arguments())) return Usage(parser.errorText());
  // Help and version exit here, with status 0.
  if (parser.isSet("help-all")) parser.showHelp(0);  // Qt's own options too
  if (parser.isSet("help")) parser.showHelp(0);
  if (parser.isSet("version")) parser.showVersion();

  for (const QCommandLineOption* option :
       {&options.From, &options.First, &options.Last, &options.DrawBoxDrawing}) {
    if (parser.isSet(*option)) {
      return Usage(
          QCoreApplication::translate("CommandLine", "--%1 действует только вместе с --make")
              .arg(option->names().first()));
    }
  }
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

/*
 * Runs the program without a window: it makes a font file from another font, sends one to a
 * printer, lists the printers, creates a text printer or writes its PPD. IsCommandLineRun only
 * decides whether such a run is wanted; RunCommandLine does the work and returns the exit status,
 * which is 1 from Fail and 2 from Usage. Both read argv through Arguments before an application
 * object exists, because that object removes Qt's options from argv. --make branches off early to
 * RunMake, which chooses its own kind of application, while the other commands share a plain
 * QCoreApplication.
 */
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
  // Each description is translated while the struct is being built, so a TOptions shows the
  // language in force at that moment. This is why the run functions build theirs after
  // UseSystemLanguage.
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

  // A new option has to be named both here and in WantsCommandLine. Missing here, it makes parse
  // fail as unknown; missing there, it is accepted but does not by itself start a run without a
  // window.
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

  // A positional argument does not count: "dotfont MyFont.fnt" gives false, while "dotfont --send
  // MyFont.fnt" gives true. The help and version options are asked for by name because the parser
  // adds them itself.
  bool WantsCommandLine() const {
    for (const QCommandLineOption* option :
         {&Send, &Printer, &Text, &ListPrinters, &Make, &From, &First, &Last, &DrawBoxDrawing,
          &AddPrinter, &Device, &Font, &Default, &Ppd}) {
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
  // One dash or two are taken alike, and the name ends at the first "=". So "-display :0" gives 2,
  // "--display=:0" gives 1 and "-sync" gives 1.
  if (!arg.starts_with("-")) return 0;
  arg.remove_prefix(arg.starts_with("--") ? 2 : 1);
  const std::size_t equals = arg.find('=');
  const std::string_view name = arg.substr(0, equals);
  for (const TQtOption& option : QtOptions) {
    if (option.Name != name) continue;
    const bool valueFollows = option.TakesValue && equals == std::string_view::npos;
    // A value option that stands last has nothing after it to skip, so it counts as 1 and the
    // caller's index stays within argc.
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
    // The lead byte gives the length of the sequence. 0x80..0xBF are continuation bytes, 0xC0 and
    // 0xC1 could only begin overlong forms, and 0xF5 and up would pass U+10FFFF, so all of these
    // get length 0 and count as invalid.
    const std::size_t length = lead < 0x80                   ? 1
                               : lead >= 0xC2 && lead < 0xE0 ? 2
                               : lead >= 0xE0 && lead < 0xF0 ? 3
                               : lead >= 0xF0 && lead < 0xF5 ? 4
                                                             : 0;
    // Keeps the payload bits of the lead byte: the mask is 0x1F for two bytes, 0x0F for three and
    // 0x07 for four. For D0 AF the lead leaves 0x10, and the loop makes it (0x10 << 6) | 0x2F =
    // 0x42F.
    char32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = length != 0 && i + length <= bytes.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      valid = (byte(i + k) & 0xC0) == 0x80;
      codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are no UTF-8 either.
    const char32_t lowest[] = {0, 0, 0x80, 0x800, 0x10000};
    // The table is indexed by length. E0 80 80 decodes to 0, which is below 0x800, so it is
    // refused as overlong. The length is never 0 when the table is read, since valid is already
    // false then.
    valid = valid && codePoint >= lowest[length] && codePoint <= 0x10FFFF &&
            (codePoint < 0xD800 || codePoint > 0xDFFF);
    if (!valid) {
      // Only the one byte is replaced, and decoding starts again at the next, so a good character
      // after a broken sequence is kept. The lead is at least 0x80 here because plain ASCII always
      // passes, which keeps the result within U+DC80..U+DCFF.
      text += QChar(static_cast<char16_t>(0xDC00 + lead));
      ++i;
      continue;
    }
    text += QString::fromUcs4(&codePoint, 1);
    i += length;
  }
  return text;
}

// The way back from ArgumentText: a lone surrogate U+DC80..U+DCFF becomes its single byte again,
// and other text becomes UTF-8. For example the byte 0xFF travels as U+DCFF and comes out as 0xFF.
std::string ArgumentBytes(const QString& text) {
  std::string bytes;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i].unicode();
    if (unit >= 0xDC80 && unit <= 0xDCFF) {
      bytes.push_back(static_cast<char>(unit - 0xDC00));
      continue;
    }
    // A surrogate pair is converted as a whole, since neither half is a character. It also keeps
    // the second half from being taken for a stored byte: U+1F480 is D83D DC80, and its DC80 is
    // skipped along with the first half.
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
    // argv[0] is the program name and is kept whatever it looks like, because the parser expects
    // it in first place and does not treat it as an argument.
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

// Returns the status, so that a caller can end with "return Fail(...)". The reason is written byte
// for byte, and a file name restored by ArgumentBytes appears as it was given.
int Fail(const std::string& reason) {
  std::fprintf(stderr, "dotfont: %s\n", reason.c_str());
  return 1;
}

int ListPrinters(TSpooler& spooler) {
  const TPrinterList list = spooler.GetPrinterList();
  // An empty list has two meanings. With an error text from the spooler it is a failure with
  // status 1; without one there are simply no printers, which is status 0. The notice goes to
  // stderr, so a script reading stdout gets no line that looks like a printer.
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
  std::fprintf(stderr, "dotfont: %s\n\n%s", ArgumentBytes(reason).c_str(),
               options.Parser.helpText().toStdString().c_str());
  return 2;
}

// The value of --from in the arguments, as given; empty without one.
QString SourceArgument(const QStringList& args) {
  // Finds the value before any application or parser exists, because RunMake needs it to choose
  // the application. Both spellings are read, "--from X" and "--from=X"; the prefix of the second
  // is 7 characters long.
  for (qsizetype i = 1; i < args.size(); ++i) {
    if (args[i] == "--from" && i + 1 < args.size()) return args[i + 1];
    if (args[i].startsWith("--from=")) return args[i].mid(7);
  }
  return {};
}

// A source that names a file is a bitmap font; any other, an installed family.
bool IsFontFile(const QString& source) {
  // The slash alone is enough, so a mistyped path fails as a file that cannot be read and not as a
  // family that is not installed.
  return source.contains('/') || QFileInfo(source).isFile();
}

// Checks the whole command line before reading a font or writing anything. Wrong usage returns
// status 2 from here; exceptions from reading and writing are left to RunMake, which turns them
// into status 1.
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
  int codes[2] = {DefaultFirstCode, DefaultLastCode};
  const QCommandLineOption* bounds[2] = {&options.First, &options.Last};
  for (int i = 0; i < 2; ++i) {
    if (!parser.isSet(*bounds[i])) continue;
    bool number = false;
    // toInt gives 0 for text that is no number, so the flag is tested as well as the range. The
    // message repeats what was typed, not the converted number.
    codes[i] = parser.value(*bounds[i]).toInt(&number);
    if (!number || codes[i] < MinCode || codes[i] > MaxCode) {
      return Usage(QCoreApplication::translate("CommandLine", "--%1: код %2 вне диапазона 32..255")
                       .arg(bounds[i]->names().first(), parser.value(*bounds[i])));
    }
  }
  const auto [first, last] = codes;
  // Checked after both bounds are settled, since a single --first or --last is paired with the
  // default for the other one. Equal codes pass and give a font of one character.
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
    // QFont quietly substitutes another family for one it does not find, so without this check the
    // file would be made from the wrong font. The comparison ignores case.
    if (!QFontDatabase::families().contains(source, Qt::CaseInsensitive)) {
      return Fail(QCoreApplication::translate("CommandLine", "шрифт «%1» не установлен")
                      .arg(source)
                      .toStdString());
    }
    const TFontDots font(QFont(source), DefaultBaselineRow);
    for (int code = first; code <= last; ++code) glyphs.push_back(font.Dots(code));
  }

  TSymbolList symbols;
  // The list is built for the range before it is filled. The glyphs were collected in the same
  // order, so the one for a code is at index code - first.
  symbols.Build(first, last);
  // The option asks for drawing the box characters while the field takes the opposite, hence the
  // negation.
  const TFillChoice choice{true, !parser.isSet(options.DrawBoxDrawing)};
  FillRange(symbols, first, last, glyphs, choice);
  const std::string out = parser.value(options.Make).toStdString();
  WriteDownloadFile(out, HeaderOptions{}, first, last, symbols);

  // Counted after the file is written, so the summary is printed only if WriteDownloadFile did not
  // throw. A code left to the printer counts as left even when the font has a glyph for it, so the
  // groups do not overlap and the rest is what the font lacks: for codes 65 to 70 with 4 drawn and
  // 1 left, 6 - 4 - 1 = 1.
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
  // Copied before the application is created, because QGuiApplication takes its own options out of
  // argc and argv.
  const QStringList args = Arguments(argc, argv);
  std::unique_ptr<QCoreApplication> app;
  if (const QString source = SourceArgument(args); !source.isEmpty() && !IsFontFile(source)) {
    const bool display =
        std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    // A platform already chosen in the environment is left alone, even when there is no display.
    if (!display && std::getenv("QT_QPA_PLATFORM") == nullptr) {
      ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    // The object lives until the function returns, because Make still uses Qt's fonts.
    app = std::make_unique<QGuiApplication>(argc, argv);
  } else {
    app = std::make_unique<QCoreApplication>(argc, argv);
  }
  QCoreApplication::setApplicationName("dotfont");
  QCoreApplication::setApplicationVersion(DOTFONT_VERSION);
  UseSystemLanguage();
  TOptions options;
  if (!options.Parser.parse(args)) return Usage(options.Parser.errorText());
  try {
    return Make(options);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}

// dotfont --add-printer and --ppd: a text queue with the font.
int RunTextPrinter(TOptions& options) {
  const QCommandLineParser& parser = options.Parser;
  // --ppd needs neither a spooler nor a device, so it is handled before both. The caller has
  // already refused it together with --add-printer.
  if (parser.isSet(options.Ppd)) {
    try {
      const std::string ppd = TextPrinterPpd(parser.value(options.Ppd).toStdString());
      std::fwrite(ppd.data(), 1, ppd.size(), stdout);
      // Output is buffered, and a full disk may show only when it is flushed. Without this test a
      // cut-off PPD would end with status 0.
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
  // An option neither of ours nor Qt's is answered here, without a window.
  if (!options.Parser.parse(Arguments(argc, argv))) return true;
  return options.WantsCommandLine();
}

// The checks run from general to specific and come before the spooler is loaded, so a refused
// combination never reaches a printer.
int RunCommandLine(int argc, char** argv) {
  // Read before the application: it takes its own options out of argv.
  const QStringList arguments = Arguments(argc, argv);
  {
    TOptions options;
    // The result is ignored on purpose: this parse only looks for --make. A bad command line is
    // reported by whichever parse follows, in RunMake or below, once the application and the
    // language are set up.
    options.Parser.parse(arguments);
    if (options.Parser.isSet(options.Make)) return RunMake(argc, argv);
  }
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName("dotfont");
  QCoreApplication::setApplicationVersion(DOTFONT_VERSION);
  UseSystemLanguage();
  TOptions options;
  QCommandLineParser& parser = options.Parser;
  if (!parser.parse(arguments)) return Usage(parser.errorText());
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
    // The argument may hold the lone surrogates of ArgumentText, which a plain conversion to UTF-8
    // would lose.
    return Fail(ArgumentBytes(QCoreApplication::translate("CommandLine", "лишний аргумент: %1")
                                  .arg(parser.positionalArguments().first())));
  }

  if (textPrinter) return RunTextPrinter(options);

  const std::unique_ptr<TSpooler> spooler = LoadCupsSpooler();
  try {
    // With the checks above passed and a command line that IsCommandLineRun accepted, a run
    // without --send can only be --list-printers.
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

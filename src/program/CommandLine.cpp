#include "CommandLine.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "Arguments.h"
#include "Language.h"
#include "MakeFont.h"
#include "Options.h"
#include "SendFont.h"
#include "SpoolerLoader.h"
#include "TextDecoder.h"
#include "TextPrinter.h"
#include "WindowModule.h"

namespace {

// An empty list has two meanings, told apart by the spooler's error text: with a reason it is a
// failure and gives status 1, without one there are simply no printers.
int ListPrinters(TSpooler& spooler) {
  const TPrinterList list = spooler.GetPrinterList();
  if (list.Printers.empty()) {
    if (const std::string reason = spooler.LastErrorText(); !reason.empty()) return Fail(reason);
    // The note goes to stderr, so a script that reads the list from stdout gets nothing instead of
    // a sentence.
    std::fprintf(stderr, "dotfont: %s\n",
                 QCoreApplication::translate("CommandLine", "принтеров нет").toStdString().c_str());
    return 0;
  }
  for (std::size_t i = 0; i < list.Printers.size(); ++i) {
    std::printf("%s\n", PrinterEntry(list, i).c_str());
  }
  return 0;
}

// The source of the glyphs that neither the font nor the printer has.
QString GlyphSourceName(const TOptions& options) {
  return options.Parser.isSet(options.GlyphsFrom) ? options.Parser.value(options.GlyphsFrom)
                                                  : QString(DefaultGlyphSource);
}

// Whether the run draws glyphs from an installed family, which needs the
// window module; a sample text only when the font and the printer lack some
// of its characters.
bool NeedsInstalledFonts(const QStringList& arguments) {
  TOptions options;
  QCommandLineParser& parser = options.Parser;
  if (!parser.parse(arguments) || !options.Misuse().isEmpty()) return false;
  for (const char* shown : {"help", "help-all", "version"}) {
    if (parser.isSet(shown)) return false;
  }
  const auto family = [](const QString& source) { return !NamesFontFile(ArgumentBytes(source)); };
  if (parser.isSet(options.Make)) return family(parser.value(options.From));
  if (parser.isSet(options.AddPrinter) || parser.isSet(options.Ppd)) {
    return family(GlyphSourceName(options));
  }
  if (!parser.isSet(options.Send) || !parser.isSet(options.Text) ||
      !family(GlyphSourceName(options))) {
    return false;
  }
  try {
    const std::string file = ArgumentBytes(parser.value(options.Send));
    return SampleTextNeedsGlyphs(ArgumentBytes(parser.value(options.Text)),
                                 ParseDownloadFont(ReadDownloadFileBytes(file), file));
  } catch (const std::exception&) {
    // The run itself says what is wrong.
    return false;
  }
}

// dotfont --add-printer and --ppd: a text queue with the font and the glyph bank.
int RunTextPrinter(TOptions& options, const TFamilyDots& familyDots) {
  const QCommandLineParser& parser = options.Parser;
  const QString source = GlyphSourceName(options);
  const TGlyphBankMaker glyphs = [source, familyDots] {
    return MakeGlyphBank(GlyphSource(ArgumentBytes(source), familyDots));
  };
  if (parser.isSet(options.Ppd)) {
    try {
      const TTextPrinterPpd ppd = TextPrinterPpd(options.Bytes(options.Ppd), glyphs);
      std::fwrite(ppd.Text.data(), 1, ppd.Text.size(), stdout);
      if (std::fflush(stdout) != 0) return Fail(std::strerror(errno));
      // The PPD alone goes to stdout, for lpadmin -P.
      if (!ppd.Note.empty()) std::fprintf(stderr, "dotfont: %s\n", ppd.Note.c_str());
      return 0;
    } catch (const std::exception& e) {
      return Fail(e.what());
    }
  }
  const std::unique_ptr<TSpooler> spooler = LoadCupsSpooler();
  TTextPrinter printer;
  printer.Name = parser.value(options.AddPrinter).toStdString();
  printer.DeviceUri = parser.value(options.Device).toStdString();
  printer.FontFile = options.Bytes(options.Font);
  printer.MakeDefault = parser.isSet(options.Default);
  printer.Share = parser.isSet(options.Share);
  printer.Replace = parser.isSet(options.Replace);
  printer.Glyphs = glyphs;
  printer.GlyphSource = ArgumentBytes(source);
  try {
    std::printf("%s\n", AddTextPrinter(*spooler, printer).c_str());
    return 0;
  } catch (const EForeignPrinterError& e) {
    return Fail(std::string(e.what()) + " " +
                QCoreApplication::translate("CommandLine", "Заменить его можно с --replace.")
                    .toStdString());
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

int RunCommandLine(int argc, char** argv, const TFamilyDots& familyDots) {
  // Read before the application: it takes its own options out of argv.
  const QStringList arguments = Arguments(argc, argv);
  // An installed family needs Qt's fonts, which only the window module links.
  if (!familyDots && NeedsInstalledFonts(arguments)) {
    return RunInWindowModule("DotfontRunWithFonts", argc, argv);
  }
  std::unique_ptr<QCoreApplication> app;
  if (QCoreApplication::instance() == nullptr) {
    app = std::make_unique<QCoreApplication>(argc, argv);
  }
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
  if (const QString misuse = options.Misuse(); !misuse.isEmpty()) return Usage(misuse);

  if (parser.isSet(options.Make)) return MakeFont(options, familyDots);
  if (parser.isSet(options.AddPrinter) || parser.isSet(options.Ppd)) {
    return RunTextPrinter(options, familyDots);
  }
  const std::unique_ptr<TSpooler> spooler = LoadCupsSpooler();
  try {
    if (!parser.isSet(options.Send)) return ListPrinters(*spooler);
    const std::string file = options.Bytes(options.Send);
    const std::string text = options.Bytes(options.Text);
    std::optional<std::string> line;
    if (!text.empty()) {
      const std::optional<TGlyphSource> glyphs =
          SourceDots(ArgumentBytes(GlyphSourceName(options)), familyDots);
      line = SampleTextCodes(text, ParseDownloadFont(ReadDownloadFileBytes(file), file),
                             glyphs ? (*glyphs)() : TCharacterDots());
    }
    const TRawJob job = SendDownloadFont(*spooler, options.Bytes(options.Printer), file, line);
    std::printf("%s\n", SentMessage(job).c_str());
    return 0;
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}

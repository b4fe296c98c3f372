/*
 * Checks how raw bytes, download fonts and sample text reach a printer, without a real print
 * service. Most tests hand a TFakeSpooler to the code under test: it records the calls and jobs it
 * gets and fails at the steps a test puts in FailAt, with the text from Reasons. The module tests
 * instead get their spooler from LoadCupsSpooler and look at the error that the first send raises.
 * The later tests cover SendDownloadFont, the filter check of AddTextPrinter, and the encoding of
 * sample text, for which the helpers near the end build a font, a glyph source and the expected
 * download commands.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>

#include "FakeSpooler.h"
#include "FontReader.h"
#include "ModuleLoader.h"
#include "RawPrinting.h"
#include "SendFont.h"
#include "SpoolerLoader.h"
#include "TempDir.h"
#include "TextDecoder.h"
#include "TextPrinter.h"

namespace {

namespace fs = std::filesystem;

using Calls = std::vector<std::string>;
// The calls of a complete send, in order. Tests compare the whole list, so a missing, extra or
// reordered call fails them. Looking up the printer list leaves no entry here.
const Calls AllSteps = {"Open", "StartDoc", "StartPage", "Write", "EndPage", "EndDoc", "Close"};

TEST(RawPrinting, SendsTheBytesUnchangedAsOneRawJobToTheCurrentPrinter) {
  TFakeSpooler spooler;
  // The zero byte would cut the data short if it were handled as a C string, and CR LF would show
  // any conversion of line ends.
  const std::string data = Bytes({0x1B, 0x40, 0x00, 0xFF, 0x0D, 0x0A});
  // An empty printer name asks for the current printer, which the fake has set by default. Ids
  // start at 1, so that 0 can mean that nothing was sent.
  EXPECT_EQ(SendRawToPrinter(spooler, "", "Пробная строка", data).Id, 1u);
  EXPECT_EQ(spooler.Calls, AllSteps);
  EXPECT_EQ(spooler.Opened, Calls{"Epson LX-300"});
  ASSERT_EQ(spooler.Jobs.size(), 1u);
  EXPECT_EQ(spooler.Jobs[0].DocName, "Пробная строка");
  EXPECT_EQ(spooler.Jobs[0].Datatype, "RAW");
  EXPECT_EQ(spooler.Jobs[0].Data, data);
}

TEST(RawPrinting, PrinterNameIsCutAtTheFirstOn) {
  struct Case {
    std::string Given, Opened;
  };
  // The cut needs a lower-case "on" with a space on both sides: "a on b on c" gives "a", while
  // "ON" and "lx300on" leave the name whole. The shortened name must be both the one opened and
  // the one returned in the job.
  for (const Case& c :
       {Case{"lx300", "lx300"}, Case{"lx300 on usb:1", "lx300"}, Case{"a on b on c", "a"},
        Case{"lx300 ON usb", "lx300 ON usb"}, Case{"lx300on usb", "lx300on usb"}}) {
    TFakeSpooler spooler;
    const TRawJob job = SendRawToPrinter(spooler, c.Given, "doc", "x");
    EXPECT_EQ(job.Printer, c.Opened) << c.Given;
    EXPECT_EQ(job.Id, 1u) << c.Given;
    EXPECT_EQ(spooler.Opened, Calls{c.Opened}) << c.Given;
  }
}

TEST(RawPrinting, NoCurrentPrinterReturnsFalseAndOpensNothing) {
  // The index -1 means that there is no current printer, whether the list is empty or not. A lone
  // printer is not picked in its place.
  for (TPrinterList list : {TPrinterList{{}, -1}, TPrinterList{{"lx300"}, -1}}) {
    TFakeSpooler spooler;
    spooler.List = list;
    const TRawJob job = SendRawToPrinter(spooler, "", "doc", "x");
    // This outcome is a result and not an exception: callers have to check for id 0.
    EXPECT_EQ(job.Id, 0u);
    EXPECT_EQ(job.Printer, "");
    EXPECT_TRUE(spooler.Calls.empty());
  }
}

TEST(RawPrinting, PrinterThatCannotBeOpenedNamesThePrinterAndTheReason) {
  struct Case {
    std::string Name, Reason, Message;
  };
  // The reason follows the name after a colon, and without a reason the colon goes too. The name
  // in the message is the one left after the cut, so " on LPT1:" gives empty quotes.
  for (const Case& c : {Case{"lx300 on LPT1:", "", "Принтер «lx300» недоступен"},
                        Case{" on LPT1:", "", "Принтер «» недоступен"},
                        Case{"lx300", "The printer or class does not exist.",
                             "Принтер «lx300» недоступен: The printer or class does not exist."}}) {
    TFakeSpooler spooler;
    spooler.FailAt = {"Open"};
    spooler.Reasons["Open"] = c.Reason;
    try {
      SendRawToPrinter(spooler, c.Name, "doc", "x");
      FAIL() << "no error";
    } catch (const ERAWPrintErrorPrinterName& e) {
      EXPECT_EQ(std::string(e.what()), c.Message);
    }
    // A name that is nothing but a port would open the current printer: it is not asked for.
    EXPECT_EQ(spooler.Calls, c.Name.starts_with(" on") ? Calls{} : Calls{"Open"});
  }
}

// Failures that are the document's, with the reason the spooler gave, if any.
TEST(RawPrinting, DocumentErrorsAndTheirReasons) {
  struct Case {
    const char* Name;
    // Sets up the failure on a fresh fake, so no case inherits the faults of another.
    std::function<void(TFakeSpooler&)> Spoil;
    std::string Message;
    Calls Expected;
  };
  const std::vector<Case> cases = {
      {"unreadable printer list",
       [](TFakeSpooler& s) {
         // The list is read because the printer name is empty. Its failure comes before any
         // printer is opened, hence no calls, and counts as the document's error, not the printer
         // name's.
         s.FailAt = {"List"};
         s.Reasons["List"] = "служба печати не отвечает";
       },
       "Ошибка печати документа «Пробная строка»: служба печати не отвечает", Calls{}},
      {"short write", [](TFakeSpooler& s) { s.ShortWrite = true; },
       "Ошибка печати документа «Пробная строка»", AllSteps},
      {"the first failure gives the reason",
       [](TFakeSpooler& s) {
         // Three steps fail and two of them give a reason. The message must keep "Broken pipe"
         // from Write: the cleanup still runs after it, and its "Job cancelled" must not replace
         // the cause.
         s.FailAt = {"Write", "EndPage", "EndDoc"};
         s.Reasons = {{"Write", "Broken pipe"}, {"EndDoc", "Job cancelled"}};
       },
       "Ошибка печати документа «Пробная строка»: Broken pipe", AllSteps},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TFakeSpooler spooler;
    c.Spoil(spooler);
    try {
      SendRawToPrinter(spooler, "", "Пробная строка", "abc");
      ADD_FAILURE() << "no error";
    } catch (const ERAWPrintErrorPrinterName&) {
      // The printer-name error has a handler of its own, ahead of the general one, so that the
      // wrong kind of error fails the test even if its text would match.
      ADD_FAILURE() << "printer-name error";
    } catch (const ERAWPrintError& e) {
      EXPECT_EQ(std::string(e.what()), c.Message);
    }
    EXPECT_EQ(spooler.Calls, c.Expected);
  }
}

TEST(RawPrinting, SpoolerFailureEndsWhatWasStartedAndRaisesTheDocumentErrorWithItsReason) {
  struct Case {
    std::string Fail;
    Calls Expected;
  };
  // Only what was started gets ended. A failed StartDoc leaves just Close; a failed StartPage
  // still needs EndDoc but no EndPage; from Write on, both the page and the document are open, so
  // the full sequence runs.
  const std::vector<Case> cases = {
      {"StartDoc", {"Open", "StartDoc", "Close"}},
      {"StartPage", {"Open", "StartDoc", "StartPage", "EndDoc", "Close"}},
      {"Write", AllSteps},
      {"EndPage", AllSteps},
      {"EndDoc", AllSteps},
  };
  for (const Case& c : cases) {
    // Each failure runs with and without a reason, since the message has a different form for
    // each.
    for (const std::string reason : {"", "Destination \"lx300\" is not accepting jobs."}) {
      TFakeSpooler spooler;
      spooler.FailAt = {c.Fail};
      spooler.Reasons[c.Fail] = reason;
      try {
        SendRawToPrinter(spooler, "", "Пробная строка", "abc");
        ADD_FAILURE() << c.Fail << ": no error";
      } catch (const ERAWPrintErrorPrinterName&) {
        ADD_FAILURE() << c.Fail << ": printer-name error";
      } catch (const ERAWPrintError& e) {
        EXPECT_EQ(std::string(e.what()), "Ошибка печати документа «Пробная строка»" +
                                             (reason.empty() ? "" : ": " + reason))
            << c.Fail;
      }
      EXPECT_EQ(spooler.Calls, c.Expected) << c.Fail;
    }
  }
}

// By the time of Close the document has already ended, so the job stands and its id is returned.
TEST(RawPrinting, FailingCloseIsNotAnError) {
  TFakeSpooler spooler;
  spooler.FailAt = {"Close"};
  EXPECT_EQ(SendRawToPrinter(spooler, "", "doc", "x").Id, 1u);
}

TEST(RawPrinting, APrintingModuleThatCannotBeLoadedIsADocumentErrorWithTheReason) {
  TTempDir dir;
  WriteFileBytes(dir / "text.so", "not a library");
  const std::string other = FAKE_MODULE_OTHER;
  // The build id is read through a descriptor, without loading the module, to form the message
  // expected below. Only its first 12 characters are shown there.
  const int otherFd = ::open(FAKE_MODULE_OTHER, O_RDONLY | O_CLOEXEC);
  const std::string otherBuild = ModuleBuildId(otherFd);
  ::close(otherFd);
  struct Case {
    std::string Module, Reason;
  };
  // A bare name such as "libm.so.6" is refused for not being absolute, although the dynamic loader
  // could find it on its search path. The last two cases get past the build check and fail only
  // when asked for a spooler, by returning none or by throwing.
  for (const Case& c : {
           Case{dir / "missing.so", "No such file or directory"},
           Case{dir / "text.so", dir / "text.so: это не модуль программы"},
           Case{"libm.so.6", "путь «libm.so.6» не абсолютный"},
           Case{"dotfont-cups.so", "не абсолютный"},
           Case{FAKE_MODULE_BARE,
                "модуль " FAKE_MODULE_BARE " другой сборки: в нём нет отметки о сборке"},
           Case{other, "модуль " + other + " другой сборки (сборка " + otherBuild.substr(0, 12) +
                           ", нужна " + std::string(ProgramBuildId().substr(0, 12)) + ")"},
           Case{FAKE_MODULE_NULL, "модуль " FAKE_MODULE_NULL " не создал службу печати"},
           Case{FAKE_MODULE_THROWS,
                "модуль " FAKE_MODULE_THROWS " не создал службу печати: no scheduler"},
       }) {
    // Loading problems do not surface here: this call is outside the try, so an exception from it
    // would fail the test. They come out of the send.
    const std::unique_ptr<TSpooler> spooler = LoadCupsSpooler(c.Module);
    // The second send on the same spooler must fail with the same message, so a failed load may
    // not leave a state that crashes or passes as success.
    for (int attempt = 0; attempt < 2; ++attempt) {
      try {
        SendRawToPrinter(*spooler, "", "Пробная строка", "x");
        ADD_FAILURE() << c.Module << ": no error";
      } catch (const ERAWPrintError& e) {
        const std::string message = e.what();
        // rfind with position 0 tests for a prefix: the load error must arrive wrapped as an error
        // of this document. The reason may then stand anywhere in the text.
        EXPECT_EQ(message.rfind("Ошибка печати документа «Пробная строка»: Не удалось загрузить "
                                "модуль печати: ",
                                0),
                  0u)
            << message;
        EXPECT_NE(message.find(c.Reason), std::string::npos) << message;
      }
    }
  }
}

// Another user's module, or one that another user could have changed, is
// refused before any of its code runs; so is a module of another build.
TEST(RawPrinting, AModuleIsCheckedBeforeItIsLoaded) {
  TTempDir dir;
  // Each copy is of a module that loads but creates no spooler. A copy that passes the checks thus
  // fails with a message of its own, which tells it from one refused earlier. The mode is set
  // after copying, so the umask has no say in it.
  const auto copy = [&](const std::string& name, fs::perms mode) {
    const std::string path = dir / name;
    fs::copy_file(FAKE_MODULE_NULL, path);
    fs::permissions(path, mode);
    return path;
  };
  // The control case: owner, mode and folder are in order, so it must get as far as being asked
  // for a spooler.
  const std::string fit = copy("fit.so", fs::perms(0755));
  const std::string writable = copy("writable.so", fs::perms(0666));
  fs::create_directory(dir / "open");
  // The module inside is fit, but whoever may write to the folder could swap the file for another,
  // so the folder's mode counts as well.
  fs::permissions(dir / "open", fs::perms(0777));
  const std::string inOpenFolder = dir / "open/fit.so";
  fs::copy_file(fit, inOpenFolder);
  // The link leads to the fit module and is refused all the same, with the system's text for
  // ELOOP.
  fs::create_symlink(fit, dir / "link.so");
  // A plain open of a FIFO for reading waits until a writer comes, and none does here. The case
  // therefore also shows that the check does not hang.
  ASSERT_EQ(::mkfifo((dir / "fifo.so").c_str(), 0600), 0);
  struct Case {
    std::string Module, Reason;
  };
  std::vector<Case> cases = {
      {fit, "модуль " + fit + " не создал службу печати"},
      {writable, "в файл " + writable + " могут писать другие"},
      {inOpenFolder, "в папку " + (dir / "open") + " могут писать другие"},
      {dir / "link.so", "Too many levels of symbolic links"},
      {dir / "fifo.so", dir / "fifo.so не обычный файл"},
      {FAKE_MODULE_PLANTED, "модуль " FAKE_MODULE_PLANTED " другой сборки (сборка "},
  };
  // Only root can give a file to another user.
  if (::geteuid() == 0) {
    const std::string theirs = copy("theirs.so", fs::perms(0755));
    EXPECT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
    cases.push_back({theirs, "файл " + theirs + " принадлежит другому пользователю"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Module);
    const std::unique_ptr<TSpooler> spooler = LoadCupsSpooler(c.Module);
    // Stays in place when the send throws nothing, so the search for the expected reason fails and
    // prints it.
    std::string reason = "no error";
    try {
      SendRawToPrinter(*spooler, "", "Пробная строка", "x");
    } catch (const ERAWPrintError& e) {
      reason = e.what();
    }
    EXPECT_NE(reason.find(c.Reason), std::string::npos) << reason;
  }
  // Has to follow the loop, where the planted module was tried. Loading a library already runs its
  // initialisers, so the build must be compared before the load and not after.
  EXPECT_EQ(std::getenv("DOTFONT_PLANTED_MODULE_RAN"), nullptr) << "the planted module's code ran";
}

// The one send of the final page, the setup page and the command line.
TEST(SendDownloadFont, ValidatesTheFileAndMakesOneJob) {
  TTempDir dir;
  // The define command for the single code 0x41, followed by one glyph of 12 bytes: 0x04, 0x80 and
  // ten zeros.
  const std::string font =
      Bytes({0x1B, 0x26, 0x00, 0x41, 0x41, 0x04, 0x80}) + std::string(10, '\0');
  WriteFileBytes(dir / "MyFont.fnt", font);
  // Starts with ESC like a font, but the command is not a glyph definition, hence the error at
  // byte 0.
  WriteFileBytes(dir / "junk.fnt", "\x1B@");
  struct Case {
    const char* Name;
    std::string Printer, File;
    // With a line, the data is the font, the line and two CR LF pairs, and the job is named as a
    // sample line. With nullopt the font goes alone under its own job name.
    std::optional<std::string> Line;
    TPrinterList List;
    std::string Opened, DocName, Data, Error;  // Error: the message; nothing is sent
    std::set<std::string> FailAt = {};
  };
  // Index 1 makes "office" the default, so a send that wrongly took the first printer would show.
  const TPrinterList two{{"lx300", "office"}, 1};
  const std::string noTestPrinter =
      "Нет принтера для пробной печати. Установите принтер и выберите его принтером по умолчанию.";
  const std::vector<Case> cases = {
      {"the default, with a line", "", dir / "MyFont.fnt", "AB", two, "office", "Пробная строка",
       font + "AB\r\n\r\n", ""},
      {"a chosen printer, the font alone", "lx300", dir / "MyFont.fnt", std::nullopt, two, "lx300",
       "Загружаемый шрифт", font, ""},
      {"no printer", "", dir / "MyFont.fnt", "AB", {{}, -1}, "", "", "", noTestPrinter},
      {"printers but no default",
       "",
       dir / "MyFont.fnt",
       "AB",
       {{"lx300"}, -1},
       "",
       "",
       "",
       noTestPrinter},
      {"a chosen printer that is gone with all others",
       "lx300",
       dir / "MyFont.fnt",
       std::nullopt,
       {{}, -1},
       "",
       "",
       "",
       "Принтер «lx300» недоступен",
       {"Open"}},
      {"not a font", "lx300", dir / "junk.fnt", "AB", two, "", "", "",
       "Файл «" + dir / "junk.fnt" + "» не является файлом шрифта: неизвестная команда в байте 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TFakeSpooler spooler;
    spooler.List = c.List;
    // For the printer that is gone, Open has to fail: a chosen name is not looked up in the empty
    // list, so the error names that printer and not the lack of a default.
    spooler.FailAt = c.FailAt;
    try {
      const TRawJob job = SendDownloadFont(spooler, c.Printer, c.File, c.Line);
      // Reached only when nothing was thrown, so a case that expects an error fails here.
      EXPECT_EQ(c.Error, "");
      EXPECT_EQ(SentMessage(job), "Отправлено на принтер «" + c.Opened + "» (задание 1).");
      ASSERT_EQ(spooler.Jobs.size(), 1u);
      EXPECT_EQ(spooler.Jobs[0].DocName, c.DocName);
      EXPECT_EQ(spooler.Jobs[0].Data, c.Data);
      EXPECT_EQ(spooler.Opened, Calls{c.Opened});
    } catch (const std::exception& e) {
      EXPECT_EQ(e.what(), c.Error);
      // A refusal must come before any job exists, so that no part of a font is left in the
      // spooler.
      EXPECT_TRUE(spooler.Jobs.empty());
    }
  }
}

TEST(TextPrinter, IsRefusedBeforeAnythingIsMadeWhereThePrintServiceCannotRunTheFilter) {
  TTempDir dir;
  WriteFileBytes(dir / "MyFont.fnt",
                 Bytes({0x1B, 0x26, 0x00, 0x41, 0x41, 0x04}) + std::string(11, '\0'));
  const std::string folder = dir / "filter";
  const std::string filter = folder + "/texttodotfont";
  const std::string remedy =
      " Установите пакет dotfont или установите программу для всей системы: в сборке с префиксом "
      "/usr выполните «sudo cmake --install build» (см. README).";
  const std::string missing = "Служба печати запускает фильтры только из папки " + folder +
                              ", а фильтра texttodotfont в ней нет." + remedy;
  const std::string untrusted = "Служба печати не запустит фильтр " + filter +
                                ": он должен принадлежать root, менять его может только root, а "
                                "запускать — все." +
                                remedy;
  // A service that root runs (its folder is root's) runs only what root alone may change.
  const bool root = ::geteuid() == 0;
  struct Case {
    const char* Name;
    std::optional<fs::perms> Filter;  // none: no filter there
    std::string Error;
  };
  // The folder and the filter belong to whoever runs the test, so mode 0755 passes for root and
  // for an ordinary user. Mode 0777 is refused only under root.
  const std::vector<Case> cases = {
      {"none there", std::nullopt, missing},
      {"not a program", fs::perms(0644), untrusted},
      {"a program", fs::perms(0755), ""},
      {"a program anyone may change", fs::perms(0777), root ? untrusted : ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Starts each case from an empty folder; otherwise a filter from the case before would remain.
    fs::remove_all(folder);
    fs::create_directory(folder);
    if (c.Filter) {
      WriteFileBytes(filter, "#!/bin/sh\n");
      fs::permissions(filter, *c.Filter);
    }
    TFakeSpooler spooler;
    spooler.PrintQueues.Filters = folder;
    try {
      AddTextPrinter(spooler, {"lx300",
                               "socket://192.168.1.20",
                               dir / "MyFont.fnt",
                               false,
                               {},
                               false,
                               false,
                               {},
                               "glyphs"});
      EXPECT_EQ(c.Error, "");
      EXPECT_EQ(spooler.PrintQueues.Added.size(), 1u);
    } catch (const ETextPrinterError& e) {
      EXPECT_EQ(e.what(), c.Error);
      // The check has to come before the queue is added, or a refusal would leave behind a printer
      // that cannot print.
      EXPECT_TRUE(spooler.PrintQueues.Added.empty());
    }
  }
}

// The fill's default font: the Russian letters, box drawing left to the printer.
TDownloadFont RussianFont() {
  TSymbolList symbols;
  symbols.Build(128, 241);
  for (int code = 128; code <= 241; ++code) {
    // One dot keeps every glyph from being blank.
    symbols.ForCode(code).Dots[0][7] = 1;
    // Codes 176 to 223 carry no glyph of the font's own. The sample text tests see borrowed glyphs
    // placed from 176 on.
    symbols.ForCode(code).LeftToPrinter = code >= 176 && code <= 223;
  }
  // Encoding and parsing again gives the tests a font in the form in which one is read from a
  // file.
  return ParseDownloadFont(EncodeDownloadFont({}, 128, 241, symbols), "font");
}

// A source of glyphs with a few characters, each told apart by its dots.
std::optional<TDots> SourceGlyph(char32_t c) {
  // nullopt says that the source lacks the character. "ä" is left out of the list on purpose of
  // the refusal cases below.
  if (std::u32string_view(U"№—«»…€░").find(c) == std::u32string_view::npos) return std::nullopt;
  TDots dots{};
  dots[0][7] = 1;
  dots[2][c % 8] = 1;
  return dots;
}

// ESC & 0 for codes first.. with the source's glyphs of the characters.
std::string Downloads(int first, std::u32string_view characters) {
  // The zero byte is added as a counted string, because inside the literal it would end the text.
  // The last code is first + count - 1: five characters from 176 give the range 176 to 180.
  std::string bytes = "\x1B&" + std::string(1, '\0') + static_cast<char>(first) +
                      static_cast<char>(first + static_cast<int>(characters.size()) - 1);
  for (const char32_t c : characters) {
    TESymbol symbol(0);
    // Every character passed in must be one that SourceGlyph knows, as the result is dereferenced
    // unchecked.
    symbol.Dots = *SourceGlyph(c);
    for (const std::uint8_t byte : WriteSymbolData(symbol).Bytes()) {
      bytes.push_back(static_cast<char>(byte));
    }
  }
  return bytes;
}

TEST(SendDownloadFont, TheSampleLineIsTheTextOrTheRange) {
  const TDownloadFont font = RussianFont();
  // Without text the line is made of the codes from first to last: 65 to 68 give "ABCD".
  EXPECT_EQ(SampleLine("", font, {}, 65, 68), "ABCD");
  // The top of the byte range: a counter of one byte would wrap after 255 and not end.
  EXPECT_EQ(SampleLine("", font, {}, 255, 255), "\xFF");
  // The text wins over the range, is turned into the printer's codes and keeps its trailing space.
  // The expected literal is split because "a" would otherwise be read as another hex digit of
  // \x86.
  EXPECT_EQ(SampleLine("Жa ", font, {}, 65, 68),
            "\x86"
            "a ");
  EXPECT_THROW(SampleLine("€", font, {}, 65, 68), ETextError);
}

TEST(SendDownloadFont, TheSampleTextPrintsFromTheFontThePrinterAndTheGlyphs) {
  struct Case {
    const char* Name;
    std::string Text;
    bool Glyphs;
    std::string Codes;  // empty: refused
    // Only the first control character is named, but all missing characters are, each once: "€"
    // occurs twice in the text and is listed once. With glyphs on, "€" is found and only "ä"
    // remains. Both bytes that break UTF-8 are listed.
    std::string Error;
  };
  // Together with "€" this fills 80 columns exactly, so the five x after it go to a second line,
  // which needs no download.
  const std::string x79(79, 'x');
  // Borrowed glyphs get codes from 176 in order of first use: № is 0xB0, — 0xB1, « 0xB2, » 0xB3
  // and … 0xB4. In the box drawing case 0xB0 is the printer's own ░, sent without a download
  // although the source has a glyph for it.
  const std::vector<Case> cases = {
      {"typography as its own glyphs", "Счёт № 15 — «Ромашка», итого… 100 руб.", true,
       Downloads(176, U"№—«»…") +
           "\x91\xE7\xF1\xE2 \xB0 15 \xB1 \xB2\x90\xAE\xAC\xA0\xE8\xAA\xA0\xB3, "
           "\xA8\xE2\xAE\xA3\xAE\xB4 100 \xE0\xE3\xA1.",
       ""},
      {"typography as stand-ins without glyphs", "— «а» …", false, "- \"\xA0\" ...", ""},
      {"box drawing from the printer", "╬░", true, "\xCE\xB0", ""},
      {"lines of 80 columns, each with its glyphs", "€" + x79 + "xxxxx", true,
       Downloads(176, U"€") + "\xB0" + x79 + "\r\nxxxxx", ""},
      {"a tab", "A\tB", true, "",
       "В тексте для пробы управляющий символ U+0009: принтер примет его за команду"},
      {"ESC @", "\x1B@", true, "",
       "В тексте для пробы управляющий символ U+001B: принтер примет его за команду"},
      {"DEL", "A\x7F", true, "",
       "В тексте для пробы управляющий символ U+007F: принтер примет его за команду"},
      {"a C1 control", "A\u0085B\x1B", true, "",
       "В тексте для пробы управляющий символ U+0085: принтер примет его за команду"},
      {"a character no source has", "€ и ä, снова €", true, "",
       "Символа «ä» (U+00E4) нет ни в шрифте, ни в принтере, ни в наборе глифов"},
      {"every character no source has", "€ и ä, снова €", false, "",
       "Символов «€» (U+20AC), «ä» (U+00E4) нет ни в шрифте, ни в принтере, ни в наборе глифов"},
      {"bytes that are not UTF-8", "A\xFF\xC3", true, "",
       "Текст не в кодировке UTF-8: байт 0xFF, байт 0xC3"},
  };
  const TDownloadFont font = RussianFont();
  for (const Case& c : cases) {
    try {
      EXPECT_EQ(SampleTextCodes(c.Text, font, c.Glyphs ? SourceGlyph : TCharacterDots()), c.Codes)
          << c.Name;
      EXPECT_EQ(c.Error, "") << c.Name << ": not refused";
    } catch (const std::exception& e) {
      EXPECT_EQ(e.what(), c.Error) << c.Name;
      // Compares both ways: a control character must raise ESampleTextError, and the other
      // refusals must not.
      EXPECT_EQ(c.Error.starts_with("В тексте для пробы"),
                dynamic_cast<const ESampleTextError*>(&e) != nullptr)
          << c.Name;
    }
  }
}

TEST(RawPrinting, TheModuleIsLookedForOnlyAtFullPathsFixedAtBuildTime) {
  const std::vector<std::string> paths = ModulePaths(CupsModuleName);
  // This test is not the build folder's own dotfont: only the install's module is tried.
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_TRUE(paths[0].starts_with("/")) << paths[0];
  // Only the end of the path is compared, because the part before it depends on the prefix chosen
  // for the build.
  EXPECT_TRUE(paths[0].ends_with("/dotfont/dotfont-cups.so")) << "the install's library folder";
}

}  // namespace

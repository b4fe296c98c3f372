#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <sstream>

#include "BitmapDots.h"
#include "PrivateCups.h"
#include "QueueGlyphs.h"
#include "TempDir.h"

// dotfont --send and --list-printers as a script or a udev rule runs them:
// the real executable, no display, a private print service with two queues.

namespace {

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TPrivateCups::Available()) {
      if (const char* ci = std::getenv("CI"); ci != nullptr && std::string(ci) == "true") {
        FAIL() << "cupsd, lpadmin or the socket backend is missing";
      }
      GTEST_SKIP() << "no CUPS scheduler installed";
    }
    // Nothing graphical to fall back on: no display, no platform chosen for Qt.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) ::unsetenv(name);
    WriteFileBytes(FontFile, Font);
    WriteFileBytes(Dir / "junk.fnt", "\x1B@");
    WriteFileBytes(GlyphsFile, GlyphsBdf(TableCharacters()));
  }

  // Inserting into the map keeps keys that are already there, so extraEnv can add variables but
  // not replace those of the print service. The two assignments after it win over both.
  TProgramRun Dotfont(std::vector<std::string> args, const TPrivateCups& cups,
                      const std::map<std::string, std::string>& extraEnv = {}) {
    auto env = cups.ClientEnv();
    env.insert(extraEnv.begin(), extraEnv.end());
    // Settings stay in the test's folder, so the user's own configuration neither changes the
    // result nor is changed.
    env["XDG_CONFIG_HOME"] = Dir / "config";
    // A leak report would add text to stderr and change the exit status, and the tests compare
    // both. The file named here lists the leaks to pass over.
    env["LSAN_OPTIONS"] = "suppressions=" LSAN_SUPPRESSIONS;
    args.insert(args.begin(), DOTFONT_EXE);
    return RunCaptured(args, env);
  }

  TTempDir Dir;
  std::string FontFile = Dir / "MyFont.fnt";
  // The fill's default font, as the wizard saves it.
  const std::string Font = RussianFontBytes();
  // Glyphs for a sample text from a file, and the bank they make.
  std::string GlyphsFile = Dir / "glyphs.bdf";
  TGlyphBank Glyphs() const { return MakeGlyphBank(*SourceDots(GlyphsFile, {})); }
};

TEST_F(CommandLine, SendsWithoutADisplayAndSaysWhatHappened) {
  struct Case {
    const char* Name;
    std::vector<std::string> Args;
    std::function<void(TPrivateCups&)> Before;
    int Status;
    std::string Out;  // $JOB: the id of the job the print service made last
    std::string Err;
    std::string Lx300;  // what each printer got
    std::string Office;
  };
  const std::string file = FontFile;
  const std::string junk = Dir / "junk.fnt";
  const TGlyphBank glyphs = Glyphs();
  const std::string missing = Dir / "missing.fnt";
  const std::string noPrinter =
      "dotfont: Нет принтера для отправки шрифта. Установите принтер и "
      "выберите его принтером по "
      "умолчанию.\n";
  const std::vector<Case> cases = {
      {"the default",
       {"--send", file},
       nullptr,
       0,
       "Отправлено на принтер «office» (задание $JOB).\n",
       "",
       "",
       Font},
      {"a printer named, with a text",
       {"--send", file, "--printer", "lx300", "--text", "BA Ж"},
       nullptr,
       0,
       "Отправлено на принтер «lx300» (задание $JOB).\n",
       "",
       Font + "BA \x86\r\n\r\n",
       ""},
      {"an instance with its options",
       {"--send", file, "--printer", "lx300/draft"},
       nullptr,
       0,
       "Отправлено на принтер «lx300/draft» (задание $JOB).\n",
       "",
       Font + Font,
       ""},
      {"a missing file",
       {"--send", missing},
       nullptr,
       1,
       "",
       "dotfont: Не удается открыть файл «" + missing + "»: No such file or directory\n",
       "",
       ""},
      {"not a font",
       {"--send", junk},
       nullptr,
       1,
       "",
       "dotfont: Файл «" + junk + "» не является файлом шрифта: неизвестная команда в байте 0\n",
       "",
       ""},
      {"an unknown printer",
       {"--send", file, "--printer", "nosuch"},
       nullptr,
       1,
       "",
       "dotfont: Принтер «nosuch» недоступен: The printer or class does not "
       "exist.\n",
       "",
       ""},
      {"a queue that refuses jobs",
       {"--send", file, "--printer", "lx300"},
       [](TPrivateCups& c) { c.Reject("lx300"); },
       1,
       "",
       "dotfont: Ошибка печати документа «Загружаемый шрифт»: Destination "
       "\"lx300\" is not "
       "accepting jobs.\n",
       "",
       ""},
      {"a text with glyphs from a file",
       {"--send", file, "--printer", "lx300", "--text", "A€", "--glyphs-from", GlyphsFile},
       nullptr,
       0,
       "Отправлено на принтер «lx300» (задание $JOB).\n",
       "",
       Font + Block(176, U"€", &glyphs) + "A\xB0\r\n\r\n",
       ""},
      {"a character no source has",
       {"--send", file, "--text", "A😀"},
       nullptr,
       1,
       "",
       "dotfont: Символа «😀» (U+1F600) нет ни в шрифте, ни в принтере, ни в наборе глифов\n",
       "",
       ""},
      {"no default printer",
       {"--send", file},
       [](TPrivateCups& c) { c.Delete("office"); },
       1,
       "",
       noPrinter,
       "",
       ""},
      {"no printer at all",
       {"--send", file},
       [](TPrivateCups& c) {
         c.Delete("lx300");
         c.Delete("office");
       },
       1,
       "",
       noPrinter,
       "",
       ""},
      {"the list",
       {"--list-printers"},
       nullptr,
       0,
       "lx300\nlx300/draft\noffice (по умолчанию)\n",
       "",
       "",
       ""},
      {"version", {"--version"}, nullptr, 0, "dotfont " DOTFONT_VERSION "\n", "", "", ""},
      {"an empty instance",
       {"--send", file, "--printer", "lx300/"},
       nullptr,
       1,
       "",
       "dotfont: Принтер «lx300/» недоступен: после «/» нет имени экземпляра\n",
       "",
       ""},
      {"an unknown instance",
       {"--send", file, "--printer", "lx300/nonexist"},
       nullptr,
       1,
       "",
       "dotfont: Принтер «lx300/nonexist» недоступен: у принтера «lx300» нет "
       "экземпляра "
       "«nonexist»\n",
       "",
       ""},
      {"Qt's own options are the window's",
       {"-style", "fusion", "--list-printers", "-reverse"},
       nullptr,
       0,
       "lx300\nlx300/draft\noffice (по умолчанию)\n",
       "",
       "",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TPrivateCups cups;
    TSocketPrinter lx300;
    TSocketPrinter office;
    cups.AddRawQueue("lx300", lx300.Uri());
    cups.AddRawQueue("office", office.Uri());
    cups.SetDefault("office");  // the queue the font is not for
    cups.Lpoptions({"-p", "lx300/draft", "-o", "copies=2"});
    if (c.Before) c.Before(cups);

    const TProgramRun run = Dotfont(c.Args, cups);
    EXPECT_EQ(run.Status, c.Status);
    std::string out = c.Out;
    if (const auto at = out.find("$JOB"); at != std::string::npos) {
      int id = 0;
      for (const auto& job : cups.Jobs()) id = std::max(id, job.Id);
      out.replace(at, 4, std::to_string(id));
    }
    EXPECT_EQ(run.Out, out);
    EXPECT_EQ(run.Err, c.Err);
    const auto got = [](TSocketPrinter& printer, const std::string& expected) {
      const auto jobs = printer.WaitForJobs(expected.empty() ? 0 : 1, expected.empty() ? 0 : 30);
      return jobs.empty() ? std::string() : jobs.front();
    };
    EXPECT_EQ(got(lx300, c.Lx300), c.Lx300);
    EXPECT_EQ(got(office, c.Office), c.Office);
  }
}

// What neither the font nor the printer has comes from DejaVu Sans Mono,
// drawn with the fill's rules: Qt's fonts are loaded for it, and only then.
TEST_F(CommandLine, ASampleTextGetsTheGlyphsItNeedsFromAnInstalledFamily) {
  TPrivateCups cups;
  TSocketPrinter lx300;
  cups.AddRawQueue("lx300", lx300.Uri());
  const TProgramRun run = Dotfont({"--send", FontFile, "--printer", "lx300", "--text", "№ €"}, cups,
                                  {{"XDG_RUNTIME_DIR", ""}});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  const std::vector<std::string> jobs = lx300.WaitForJobs(1);
  ASSERT_EQ(jobs.size(), 1u);
  const std::string downloads = std::string(DefineCommand) + "\xB0\xB1";
  EXPECT_TRUE(jobs[0].starts_with(Font + downloads));
  EXPECT_TRUE(jobs[0].ends_with("\xB0 \xB1\r\n\r\n"));
  EXPECT_EQ(jobs[0].size(), Font.size() + downloads.size() + 2 * 12 + 3 + 4);
}

TEST_F(CommandLine, ATextIsTakenAsTheBytesGiven) {
  // No queue is added here, so the expected message also shows that the bad text is reported ahead
  // of the missing printer.
  TPrivateCups cups;
  // Bytes that are no UTF-8 are named by their values, not as what a decoder
  // made of them.
  for (const std::string& text : {std::string("A\xFF"), std::string("--text=A\xFF")}) {
    std::vector<std::string> args = {"--send", FontFile};
    // The option is given once as two arguments and once as a single one joined by "=". Both forms
    // must keep the byte 0xFF intact up to the check.
    if (text.starts_with("--")) {
      args.push_back(text);
    } else {
      args.insert(args.end(), {"--text", text});
    }
    const TProgramRun run = Dotfont(args, cups);
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "dotfont: Текст не в кодировке UTF-8: байт 0xFF\n");
  }
}

// A file is sent whatever bytes its name has, and from a pipe that is slow
// to give the font, as the shell's <(...) makes one.
TEST_F(CommandLine, ANameThatIsNoUtf8AndASlowPipeAreSentAsAnyFile) {
  TPrivateCups cups;
  TSocketPrinter lx300;
  cups.AddRawQueue("lx300", lx300.Uri());
  cups.SetDefault("lx300");
  // The bytes 0xFF and 0xFE never occur in UTF-8, so this name would be damaged by decoding it and
  // encoding it again.
  const std::string strange = Dir / "\xff\xfe шрифт.fnt";
  WriteFileBytes(strange, Font);
  TProgramRun run = Dotfont({"--send", strange}, cups);
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err, "");

  // Built by hand because Dotfont() puts the executable first, and here the first argument has to
  // be bash.
  auto env = cups.ClientEnv();
  env["XDG_CONFIG_HOME"] = Dir / "config";
  env["LSAN_OPTIONS"] = "suppressions=" LSAN_SUPPRESSIONS;
  // After the script, bash takes the next two arguments as $0 and $1, so the paths need no quoting
  // inside the script. For the first second the pipe is open but empty, so a reader that gives up
  // on missing data would fail.
  run = RunCaptured({"bash", "-c", std::string("exec \"$0\" --send <(sleep 1; cat \"$1\")"),
                     DOTFONT_EXE, FontFile},
                    env);
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  // One job comes from the oddly named file and one from the pipe, each with the whole font.
  EXPECT_EQ(lx300.WaitForJobs(2), (std::vector<std::string>{Font, Font}));
}

// An lpoptions file that cannot be read as one is refused at once, with the
// reason, by a send to a named printer or to the default and by the list: a
// FIFO in its place would hold the send for ever, /dev/zero fill the memory,
// and one too long take longer to send with the job than the print service
// is given.
TEST_F(CommandLine, AnLpoptionsFileThatIsNotOneIsRefusedAtOnce) {
  const std::string file = TPrivateCups::Home() + "/.cups/lpoptions";
  std::string manyOptions = "Dest lx300";
  for (int i = 0; i < 40000; ++i) manyOptions += " o" + std::to_string(i) + "=v";
  const std::string notAFile = "файл «" + file + "» не является обычным файлом";
  struct Case {
    const char* Name;
    std::function<void()> Make;
    std::string Problem;
  };
  const std::vector<Case> cases = {
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, notAFile},
      {"a link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", file); },
       notAFile},
      {"a folder", [&] { std::filesystem::create_directory(file); }, notAFile},
      {"40,000 options", [&] { WriteFileBytes(file, manyOptions + "\n"); },
       "файл «" + file + "» длиннее 65536 байт"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TPrivateCups cups;
    TSocketPrinter lx300;
    cups.AddRawQueue("lx300", lx300.Uri());
    cups.SetDefault("lx300");
    std::filesystem::create_directories(TPrivateCups::Home() + "/.cups");
    std::filesystem::remove(file);
    c.Make();
    const std::pair<std::vector<std::string>, std::string> runs[] = {
        {{"--send", FontFile, "--printer", "lx300"}, "Принтер «lx300» недоступен: "},
        {{"--send", FontFile}, "Ошибка печати документа «Загружаемый шрифт»: "},
        {{"--list-printers"}, ""},
    };
    for (const auto& [args, said] : runs) {
      SCOPED_TRACE(args.back());
      // Only to end a hang: the reason comes at once.
      std::vector<std::string> bounded = {"timeout", "60", DOTFONT_EXE};
      bounded.insert(bounded.end(), args.begin(), args.end());
      auto env = cups.ClientEnv();
      env["XDG_CONFIG_HOME"] = Dir / "config";
      env["LSAN_OPTIONS"] = "suppressions=" LSAN_SUPPRESSIONS;
      const TProgramRun run = RunCaptured(bounded, env);
      EXPECT_EQ(run.Status, 1);
      EXPECT_EQ(run.Out, "");
      EXPECT_EQ(run.Err, "dotfont: " + said + c.Problem + "\n");
    }
    std::filesystem::remove(file);
    EXPECT_TRUE(lx300.WaitForJobs(0, 0).empty());
  }
}

// An option that is neither dotfont's nor Qt's gets the usage, without a
// display, and exit status 2.
TEST_F(CommandLine, AnUnknownOptionGetsTheUsage) {
  TPrivateCups cups;
  // An unknown long option, an unknown short one before a file name, and a known option without
  // its value.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--bogus"}, std::vector<std::string>{"-x", "MyFont.fnt"},
        std::vector<std::string>{"--send"}}) {
    SCOPED_TRACE(args.front());
    const TProgramRun run = Dotfont(args, cups);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    // Searching backwards from position 0 can match nowhere but at the start, so this is a test
    // for the prefix.
    EXPECT_EQ(run.Err.rfind("dotfont: ", 0), 0u) << run.Err;
    EXPECT_NE(run.Err.find("--send <FILE>"), std::string::npos) << run.Err;
  }
}

TEST_F(CommandLine, TheWindowWithoutADisplaySaysWhatRunsWithoutOne) {
  TPrivateCups cups;
  const std::string runs =
      " Без дисплея работают --send, --list-printers, --make, --add-printer и --ppd; их описывает "
      "dotfont --help.\n";
  struct Case {
    const char* Name;
    std::map<std::string, std::string> Env;
    std::string Err;  // its last line
  };
  const Case cases[] = {
      {"none named",
       {},
       "dotfont: окну мастера нужен дисплей, а переменные DISPLAY и "
       "WAYLAND_DISPLAY не заданы." +
           runs},
      // A display that is not there, as after a logout or over ssh without X forwarding.
      {"one that does not answer",
       {{"DISPLAY", ":4077"}},
       "dotfont: окно мастера не открылось: нет связи с дисплеем :4077." + runs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const TProgramRun run = Dotfont({FontFile}, cups, c.Env);
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_TRUE(run.Err.ends_with(c.Err)) << run.Err;
  }
}

TEST_F(CommandLine, HelpNamesEveryOption) {
  TPrivateCups cups;
  // Help that was asked for goes to stdout with status 0, whereas the usage after a wrong option
  // goes to stderr with status 2.
  const TProgramRun run = Dotfont({"--help"}, cups);
  EXPECT_EQ(run.Status, 0);
  for (const char* option : {"--send <FILE>", "--printer <NAME[/INSTANCE]>", "--text <TEXT>",
                             "--list-printers", "--version", "[FILE]"}) {
    EXPECT_NE(run.Out.find(option), std::string::npos) << option;
  }
  EXPECT_EQ(run.Err, "");
}

TEST_F(CommandLine, LoadsNoGuiLibrary) {
  TPrivateCups cups;
  TSocketPrinter printer;
  cups.AddRawQueue("lx300", printer.Uri());
  cups.SetDefault("lx300");
  WriteFileBytes(Dir / "a.psf", std::string("\x36\x04\x00\x08", 4) + std::string(256 * 8, '\0'));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--version"},
        {"--help"},
        {"--bogus"},
        {"--list-printers"},
        {"--send", FontFile},
        {"--send", FontFile, "--text", "AБ ░"},
        {"--ppd", FontFile, "--glyphs-from", Dir / "a.psf"},
        {"--make", Dir / "out.fnt", "--from", Dir / "a.psf"}}) {
    SCOPED_TRACE(args.front());
    // The dynamic linker names every library it loads, dlopen'ed ones too.
    const TProgramRun run = Dotfont(
        args, cups, {{"LD_DEBUG", "files"}, {"LD_DEBUG_OUTPUT", Dir / ("ld" + args.front())}});
    EXPECT_NE(run.Status, 1) << run.Err;
    std::string loaded;
    for (const auto& entry : std::filesystem::directory_iterator(Dir.Path)) {
      if (entry.path().filename().string().starts_with("ld" + args.front() + ".")) {
        loaded += ReadFileBytes(entry.path());
      }
    }
    EXPECT_NE(loaded.find("libQt6Core"), std::string::npos) << "no log of the libraries";
    for (const char* gui : {"libQt6Gui", "libQt6Widgets", "dotfont-window", "libX11", "libxcb"}) {
      EXPECT_EQ(loaded.find(gui), std::string::npos) << gui;
    }
  }
}

// dotfont --make: a font built without a window, from an installed family or
// a bitmap font file, with no display and no print service.
class Make : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) ::unsetenv(name);
    std::filesystem::create_directory(Dir / "runtime");
    std::filesystem::permissions(Dir / "runtime", std::filesystem::perms::owner_all);
    // A PSF 2 font of one glyph, А, 8 by 8.
    auto le32 = [](std::uint32_t v) {
      std::string bytes;
      for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
      return bytes;
    };
    WriteFileBytes(Psf, "\x72\xB5\x4A\x86" + le32(0) + le32(32) + le32(1) + le32(1) + le32(8) +
                            le32(8) + le32(8) + std::string("\x38\x6C\xC6\xFE\xC6\xC6\xC6\x00", 8) +
                            "\xD0\x90\xFF");
    WriteFileBytes(Dir / "junk.psf", "junk");
    // A PSF 1 console font 16 rows high, laid out by CP866: a block at А.
    std::string tall = std::string("\x36\x04\x00\x10", 4) + std::string(256 * 16, '\0');
    tall.replace(4 + 128 * 16 + 2, 12, std::string(12, '\x7E'));
    WriteFileBytes(Dir / "tall.psf", tall);
  }

  TProgramRun Dotfont(std::vector<std::string> args) {
    args.insert(args.begin(), DOTFONT_EXE);
    return RunCaptured(args, {{"XDG_CONFIG_HOME", Dir / "config"},
                              {"XDG_RUNTIME_DIR", Dir / "runtime"},
                              {"LSAN_OPTIONS", "suppressions=" LSAN_SUPPRESSIONS}});
  }

  TTempDir Dir;
  std::string Psf = Dir / "a.psfu";
};

TEST_F(Make, BuildsAFontWithoutADisplayOrSaysWhyNot) {
  const std::string out = Dir / "out.fnt";
  const std::string header = Bytes({0x1B, 0x78, 0x00, 0x1B, 0x3A, 0x00, 0x00, 0x00, 0x1B, 0x25,
                                    0x01, 0x1B, 0x36, 0x1B, 0x26, 0x00});
  struct Case {
    const char* Name;
    std::vector<std::string> Args;
    int Status;
    std::string Out;  // stdout, or the start of stderr when the status is not 0
    std::string FileStart;
    std::string Err = "";  // stderr when the status is 0
  };
  const std::vector<Case> cases = {
      {"an installed family",
       {"--make", out, "--from", "DejaVu Sans Mono", "--last", "241"},
       0,
       "Сохранено в «" + out +
           "»: коды 128–241, нарисовано символов: 66, оставлено принтеру: 48, "
           "нет в шрифте: 0.\n",
       header + Bytes({128, 175})},
      {"a font file, the box drawing drawn",
       {"--make", out, "--from", Psf, "--first", "128", "--last", "129", "--draw-box-drawing"},
       0,
       "Сохранено в «" + out +
           "»: коды 128–129, нарисовано символов: 1, оставлено принтеру: 0, "
           "нет в шрифте: 1 (код 129).\n",
       header + Bytes({128, 129})},
      {"the setup page's range",
       {"--make", out, "--from", Psf},
       0,
       "Сохранено в «" + out +
           "»: коды 128–255, нарисовано символов: 1, оставлено принтеру: 48, "
           "нет в шрифте: 79 (коды 129–175, 224–255).\n",
       header + Bytes({128, 175})},
      {"a font of 16 rows, which is scaled",
       {"--make", out, "--from", Dir / "tall.psf", "--first", "128", "--last", "128"},
       0,
       "Сохранено в «" + out +
           "»: коды 128–128, нарисовано символов: 1, оставлено принтеру: 0, "
           "нет в шрифте: 0.\n",
       header + Bytes({128, 128}),
       "dotfont: шрифт «" + Dir / "tall.psf" +
           "» высотой 16 строк пересчитан на 8 строк символа, и точки его букв сдвинуты или "
           "потеряны; точка в точку на сетку ложится шрифт высотой 8 строк, например "
           "/usr/share/consolefonts/FullCyrSlav-VGA8.psf.gz.\n"},
      {"an unknown family",
       {"--make", out, "--from", "No Such Family"},
       1,
       "dotfont: Шрифт «No Such Family» не установлен\n",
       ""},
      {"not a font",
       {"--make", out, "--from", Dir / "junk.psf"},
       1,
       "dotfont: Файл «" + Dir / "junk.psf" + "» не является шрифтом PSF или BDF: ",
       ""},
      {"an unwritable file",
       {"--make", Dir / "no/such/dir.fnt", "--from", Psf},
       1,
       "dotfont: ",
       ""},
      {"an unknown option", {"--make", out, "--from", Psf, "--bold"}, 2, "dotfont: ", ""},
      {"a code out of range",
       {"--make", out, "--from", Psf, "--first", "300"},
       2,
       "dotfont: --first: код 300 вне диапазона 32..255\n",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::filesystem::remove(out);
    const TProgramRun run = Dotfont(c.Args);
    EXPECT_EQ(run.Status, c.Status) << run.Err;
    if (c.Status == 0) {
      EXPECT_EQ(run.Out, c.Out);
      EXPECT_EQ(run.Err, c.Err);
      EXPECT_TRUE(ReadFileBytes(out).starts_with(c.FileStart));
    } else {
      EXPECT_EQ(run.Out, "");
      EXPECT_TRUE(run.Err.starts_with(c.Out)) << run.Err;
      EXPECT_FALSE(std::filesystem::exists(out)) << "nothing is saved";
    }
    // A usage error shows the usage.
    EXPECT_EQ(run.Err.find("--make <OUT>") != std::string::npos, c.Status == 2) << run.Err;
  }
}

// The font's and the source's names are taken as the bytes given, as
// --send takes its file's: no other file is written, or replaced.
TEST_F(Make, NamesThatAreNoUtf8KeepTheirBytes) {
  const std::string source = Dir / "\xff\xfe.psfu";
  std::filesystem::copy_file(Psf, source);
  WriteFileBytes(Dir / "caf?.fnt", "someone else's");
  for (const std::string& name : {std::string("caf\xe9.fnt"), std::string("100%2.fnt")}) {
    SCOPED_TRACE(name);
    const std::string out = Dir / name;
    const TProgramRun run = Dotfont({"--make", out, "--from", source, "--last", "129"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "Сохранено в «" + out +
                           "»: коды 128–129, нарисовано символов: 1, оставлено принтеру: 0, "
                           "нет в шрифте: 1 (код 129).\n");
    EXPECT_TRUE(std::filesystem::exists(out));
  }
  EXPECT_EQ(ReadFileBytes(Dir / "caf?.fnt"), "someone else's");
}

// Which options go together: a command line that breaks a rule gets the
// reason and the usage, status 2, before anything is read, made or sent.
TEST_F(Make, OptionsThatDoNotGoTogetherGetTheUsage) {
  const std::string out = Dir / "out.fnt";
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      // Two runs.
      {{"--send", Psf, "--list-printers"}, "--send и --list-printers не сочетаются"},
      {{"--add-printer", "a", "--device", "socket://x", "--font", Psf, "--send", Psf},
       "--send и --add-printer не сочетаются"},
      {{"--ppd", Psf, "--list-printers"}, "--list-printers и --ppd не сочетаются"},
      {{"--ppd", Psf, "--add-printer", "a"}, "--add-printer и --ppd не сочетаются"},
      {{"--make", out, "--from", Psf, "--send", Psf}, "--send и --make не сочетаются"},
      // An option without its run.
      {{"--text", "AB"}, "--text действует только вместе с --send"},
      {{"--make", out, "--from", Psf, "--printer", "x"},
       "--printer действует только вместе с --send"},
      {{"--add-printer", "a", "--text", "x", "--device", "socket://x", "--font", Psf},
       "--text действует только вместе с --send"},
      {{"--from", Psf}, "--from действует только вместе с --make"},
      {{"--send", Psf, "--draw-box-drawing"},
       "--draw-box-drawing действует только вместе с --make"},
      {{"--send", Psf, "--font", Psf}, "--font действует только вместе с --add-printer"},
      {{"--default"}, "--default действует только вместе с --add-printer"},
      {{"--make", out, "--from", Psf, "--glyphs-from", Psf},
       "--glyphs-from действует только вместе с --add-printer, --ppd или --send"},
      // A run without what it needs.
      {{"--make", out}, "для --make нужен --from"},
      {{"--add-printer", "a", "--font", Psf}, "для --add-printer нужен --device"},
      {{"--add-printer", "a"}, "для --add-printer нужны --device и --font"},
      // A file is the window's.
      {{"--send", Psf, "extra"}, "лишний аргумент: extra"},
      {{"--make", out, "--from", Psf, "extra"}, "лишний аргумент: extra"},
  };
  for (const auto& [args, reason] : cases) {
    SCOPED_TRACE(reason);
    const TProgramRun run = Dotfont(args);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_TRUE(run.Err.starts_with("dotfont: " + reason + "\n\n")) << run.Err;
    EXPECT_NE(run.Err.find("--send <FILE>"), std::string::npos) << run.Err;
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

}  // namespace

// The options a text names: words that start with a dash, at the start of a
// line of dotfont --help, or in bold in a manual page's OPTIONS section.
std::set<std::string> OptionsOf(const std::string& text, const std::regex& line,
                                const std::regex& option) {
  // Both patterns give their result in the first group. From "  -h, --help    Displays", line
  // takes "-h, --help", since it accepts single spaces and stops at the wider gap; option then
  // finds -h and --help in that part.
  std::set<std::string> options;
  std::istringstream lines(text);
  for (std::string l; std::getline(lines, l);) {
    std::smatch head;
    if (!std::regex_search(l, head, line)) continue;
    // A string of its own, because the regex iterators point into the text they search and it has
    // to live as long as the loop.
    const std::string part = head[1];
    for (auto it = std::sregex_iterator(part.begin(), part.end(), option);
         it != std::sregex_iterator(); ++it) {
      // An option named more than once still counts once, so repeats do not upset the comparison.
      options.insert((*it)[1]);
    }
  }
  return options;
}

TEST(ManualPage, NamesTheOptionsOfHelpAndNoOthers) {
  TTempDir dir;
  // Help needs no print service, so this test uses no fixture and also runs where CUPS is not
  // installed.
  const TProgramRun help = RunCaptured(
      {DOTFONT_EXE, "--help"},
      {{"XDG_CONFIG_HOME", dir / "config"}, {"LSAN_OPTIONS", "suppressions=" LSAN_SUPPRESSIONS}});
  ASSERT_EQ(help.Status, 0) << help.Err;
  // "  -h, --help    Displays ..." and "  --send <FILE>    Отправить ...".
  const std::set<std::string> fromHelp =
      OptionsOf(help.Out, std::regex("^ +(-\\S+(?: \\S+)*)"), std::regex("(--?[a-z-]+)"));
  // If the pattern no longer fitted the layout of the help, this set could be empty and say
  // nothing about the pages.
  ASSERT_GT(fromHelp.size(), 10u) << help.Out;
  for (const char* page : {MAN_PAGE_EN, MAN_PAGE_RU}) {
    SCOPED_TRACE(page);
    // The page is read as roff source, where "\fB--send\fR" yields --send. A name with its dashes
    // escaped as "\-" would not be matched.
    const std::string roff = ReadFileBytes(page);
    // An option's entry starts a line with its name in bold.
    const std::set<std::string> fromPage =
        OptionsOf(roff, std::regex("^(\\\\fB-.*)$"), std::regex("\\\\fB(--?[a-z-]+)\\\\fR"));
    // Equal sets are required, so an option the page leaves out fails the test just as one the
    // program does not have.
    EXPECT_EQ(fromPage, fromHelp);
  }
}

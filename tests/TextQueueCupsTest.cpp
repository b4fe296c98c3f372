#include <cups/cups.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "BitmapDots.h"
#include "PrinterCodes.h"
#include "PrivateCups.h"
#include "QueueGlyphs.h"
#include "QueuePpd.h"
#include "TempDir.h"
#include "TextFilter.h"

// A text queue made by dotfont --add-printer on a private print service, with
// the built filter in its filter folder and an AppSocket listener as the
// printer: what lp of a text, of a PDF and of raw bytes makes of it.

namespace {

// Another font than TextFilter.h's.
const std::string OtherFont = Bytes({0x1B, 0x26, 0x00, 0x80, 0x80, 0x00}) + std::string(11, '\x55');

// A one-page PDF with a black bar, as an office program might print it.
std::string BarPdf() {
  // The stream's length is computed from this string, 20 bytes here, so the drawing can be edited
  // without breaking the PDF.
  const std::string content = "72 600 300 100 re f\n";
  const std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << >> "
      ">>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
  };
  std::string pdf = "%PDF-1.4\n";
  // The cross-reference table needs the byte position of each object, so positions are noted just
  // before an object is appended. Index 0 holds object 1, because PDF object numbers start at 1
  // here.
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  // The count is one more than the objects, since entry 0 is the head of the free list: four
  // objects give "0 5" and a /Size of 5.
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (const std::size_t offset : offsets) {
    // A cross-reference entry must be exactly 20 bytes: 10 digits, a space, 5 digits, a space, the
    // letter, and a two-byte line end. The buffer leaves room for the terminator.
    char entry[24];
    std::snprintf(entry, sizeof(entry), "%010zu 00000 n \n", offset);
    pdf += entry;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

// What dotfont says of a font without ESC 6, as the other font is.
const std::string NoUpperCodes =
    "В шрифте нет команды ESC 6: очередь посылает её сама перед каждым текстом, чтобы заглавные "
    "буквы CP866 (коды 128–159) печатались, а не становились командами принтера.";

// What a queue made on the printer's socket prints on: no SNMP, so a job waits for no answer.
std::string QueueDevice(const TSocketPrinter& printer) { return printer.Uri() + "/?snmp=false"; }

// What the printer gets for a text: the font, the page set-up, the text, the job's end.
std::string Printed(const std::string& font, int lines, const std::string& text) {
  return font + PageSetup(lines) + text + JobEnd;
}

// The private print service with the built filter, and dotfont's MIME type
// of a program's printer output, as the package installs them.
TPrivateCupsSetup TextQueueSetup() {
  TPrivateCupsSetup setup{{TEXTTODOTFONT}};
  setup.ConfigFiles = {DOTFONT_MIME_TYPES, DOTFONT_MIME_CONVS};
  return setup;
}

class TextQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TPrivateCups::Available()) return Missing("cupsd, lpadmin or the socket backend");
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) ::unsetenv(name);
    WriteFileBytes(FontFile, Font);
    WriteFileBytes(OtherFontFile, OtherFont);
    WriteFileBytes(GlyphsFile, GlyphsBdf(TableCharacters()));
    WriteFileBytes(Dir / "junk.fnt", "\x1B@");
  }

  // The settings folder lies inside Dir, so a run neither reads nor changes the settings of
  // whoever starts the tests.
  TProgramRun Dotfont(std::vector<std::string> args, const TPrivateCups& cups) {
    auto env = cups.ClientEnv();
    env["XDG_CONFIG_HOME"] = Dir / "config";
    // LSAN_SUPPRESSIONS must be a string literal, as it is joined to the text before it at compile
    // time.
    env["LSAN_OPTIONS"] = "suppressions=" LSAN_SUPPRESSIONS;
    args.insert(args.begin(), DOTFONT_EXE);
    return RunCaptured(args, env);
  }

  // The default queue lx300 of --add-printer, on the printer.
  TProgramRun AddDefaultQueue(const TPrivateCups& cups, const TSocketPrinter& printer) {
    return Dotfont({"--add-printer", "lx300", "--device", printer.Uri(), "--font", FontFile,
                    "--glyphs-from", GlyphsFile, "--default"},
                   cups);
  }

  // lp as the user runs it; returns its exit status.
  static int Lp(const TPrivateCups& cups, std::vector<std::string> args) {
    // No destination is added, so a job without -d goes to the service's default printer.
    args.insert(args.begin(), "lp");
    return RunProgram(args, cups.ClientEnv());
  }

  // The bank a queue gets from the glyphs file.
  TGlyphBank FileGlyphs() const { return MakeGlyphBank(*SourceDots(GlyphsFile, {})); }

  TTempDir Dir;
  std::string FontFile = Dir / "MyFont.fnt";
  std::string OtherFontFile = Dir / "Other.fnt";
  // Glyphs from a file, drawn faster than from an installed family.
  std::string GlyphsFile = Dir / "glyphs.bdf";
};

// The message of a queue made, or of one updated.
std::string Made(const std::string& verb, const std::string& font, const std::string& glyphs,
                 const std::string& device) {
  return verb + ": тексты на нём печатаются шрифтом " + font +
         ", а символы, которых нет ни в нём, ни в принтере, — глифами из " + glyphs +
         " (устройство " + device + ").";
}

TEST_F(TextQueue, TextsPrintWithTheFontPdfsAsGraphicsRawAsItIs) {
  TPrivateCups cups(TextQueueSetup());
  TSocketPrinter printer;
  TProgramRun run = Dotfont({"--add-printer", "lx300", "--device", printer.Uri(), "--font",
                             FontFile, "--glyphs-from", GlyphsFile, "--default"},
                            cups);
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out, Made("Создан принтер «lx300»", FontFile, GlyphsFile, QueueDevice(printer)) +
                         " Он выбран принтером по умолчанию.\n");
  EXPECT_EQ(run.Err, "");

  // Typography as its own glyphs, downloaded before its line.
  const TGlyphBank glyphs = FileGlyphs();
  WriteFileBytes(Dir / "letter.txt", "Привет — «мир»!\n");
  ASSERT_EQ(Lp(cups, {"-o", "PageSize=Letter", Dir / "letter.txt"}), 0);
  std::vector<std::string> jobs = printer.WaitForJobs(1);
  ASSERT_EQ(jobs.size(), 1u) << cups.ErrorLog();
  EXPECT_EQ(jobs[0], Printed(Font, 66,
                             Block(176, U"—«»", &glyphs) +
                                 "\x8F\xE0\xA8\xA2\xA5\xE2 \xB0 \xB1\xAC\xA8\xE0\xB2!\r\n\f"));
  // The printer's table, as a job names it.
  ASSERT_EQ(Lp(cups, {"-o", "PageSize=Letter", "-o", "dotfont-rom=pc866", Dir / "letter.txt"}), 0);
  jobs = printer.WaitForJobs(2);
  ASSERT_EQ(jobs.size(), 2u) << cups.ErrorLog();
  EXPECT_TRUE(jobs[1].starts_with(Bytes({0x1B, '(', 't', 3, 0, 1, 14, 0, 0x1B, 't', 1}) + Font))
      << cups.ErrorLog();

  // A DOS program's output, on stdin.
  WriteFileBytes(Dir / "dos.txt", "\x8F\xE0\r\n");
  ASSERT_EQ(RunProgram({"sh", "-c", "lp -o dotfont-charset=cp866 -o PageSize=A4 < \"$0\"",
                        Dir / "dos.txt"},
                       cups.ClientEnv()),
            0);
  jobs = printer.WaitForJobs(3);
  ASSERT_EQ(jobs.size(), 3u) << cups.ErrorLog();
  EXPECT_EQ(jobs[2], Printed(Font, 70, "\x8F\xE0\r\n\f"));

  const std::string raw = "\x1B@ commands \x0C";
  WriteFileBytes(Dir / "raw.prn", raw);
  ASSERT_EQ(Lp(cups, {"-o", "raw", Dir / "raw.prn"}), 0);
  jobs = printer.WaitForJobs(4);
  ASSERT_EQ(jobs.size(), 4u) << cups.ErrorLog();
  EXPECT_EQ(jobs[3], raw);

  // Another font on the same queue: updated in place, and the next text has it.
  run = Dotfont({"--add-printer", "lx300", "--device", printer.Uri(), "--font", OtherFontFile,
                 "--glyphs-from", GlyphsFile},
                cups);
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out,
            Made("Принтер «lx300» обновлён", OtherFontFile, GlyphsFile, QueueDevice(printer)) +
                " " + NoUpperCodes + "\n");
  ASSERT_EQ(Lp(cups, {"-o", "PageSize=A4", Dir / "letter.txt"}), 0);
  jobs = printer.WaitForJobs(5);
  ASSERT_EQ(jobs.size(), 5u) << cups.ErrorLog();
  EXPECT_TRUE(jobs[4].starts_with(OtherFont + PageSetup(70, {})));

  // cups-filters' usual chain makes the raster of a PDF.
  const std::string filters = "/usr/lib/cups/filter/";
  for (const char* filter : {"pdftopdf", "gstoraster"}) {
    if (!HaveProgram(filters + filter)) return Missing(filters + filter);
  }
  WriteFileBytes(Dir / "bar.pdf", BarPdf());
  ASSERT_EQ(Lp(cups, {Dir / "bar.pdf"}), 0);
  jobs = printer.WaitForJobs(6, 120);
  ASSERT_EQ(jobs.size(), 6u) << cups.ErrorLog();
  // CUPS's 9-pin driver: a reset, then the bar as bit-image graphics.
  EXPECT_TRUE(jobs[5].starts_with("\x1B@")) << jobs[5].substr(0, 16);
  EXPECT_NE(jobs[5].find("\x1B*"), std::string::npos) << cups.ErrorLog();
  EXPECT_EQ(jobs[5].find(OtherFont), std::string::npos);
}

TEST_F(TextQueue, AProgramsPrinterOutputPrintsWithTheFontAndItsCodes) {
  TPrivateCups cups(TextQueueSetup());
  TSocketPrinter printer;
  const TProgramRun made = AddDefaultQueue(cups, printer);
  ASSERT_EQ(made.Status, 0) << made.Err;
  // A report in CP866 as a DOS program prints it: a reset, bold, condensed,
  // underline with its parameters as bytes, its own form feed.
  const std::string report = "\x8E\xE2\xE7\xA5\xE2";  // Отчет
  const std::string total = "\x88\xE2\xAE\xA3\xAE";   // Итого
  const std::string body =
      "\x1B"
      "E" +
      report +
      "\x1B"
      "F\r\n\x0F" +
      std::string(132, '-') + "\x12\r\n\x1B-\x01" + total + "\x1B-" + std::string(1, '\0') +
      "\r\n\f";
  struct Case {
    const char* Name;
    std::string Data;
    std::string Printed;  // after the font and the page set-up
  };
  const std::vector<Case> cases = {
      // CUPS alone takes these for raw data; dotfont.types names them.
      // The font selects draft mode, which the reset keeps too.
      {"starting with a reset", "\x1B@" + body, TextAttributesReset(Draft) + body},
      {"starting with bold", body, body},
      // CUPS alone takes this for no type at all.
      {"starting with text", "Ok\r\n" + body, "Ok\r\n" + body},
  };
  std::size_t received = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteFileBytes(Dir / "report.prn", c.Data);
    ASSERT_EQ(
        RunProgram({"sh", "-c", "dosprog() { cat \"$0\"; }; dosprog | lp -o dotfont-charset=cp866",
                    Dir / "report.prn"},
                   cups.ClientEnv()),
        0);
    ASSERT_EQ(Lp(cups, {"-o", "dotfont-charset=cp866", Dir / "report.prn"}), 0);
    ASSERT_EQ(Lp(cups, {"-o", "raw", Dir / "report.prn"}), 0);
    received += 3;
    const std::vector<std::string> jobs = printer.WaitForJobs(received);
    ASSERT_EQ(jobs.size(), received) << cups.ErrorLog();
    EXPECT_EQ(jobs[received - 3], Printed(Font, 70, c.Printed)) << "from a pipe";
    EXPECT_EQ(jobs[received - 2], Printed(Font, 70, c.Printed)) << "as a file";
    EXPECT_EQ(jobs[received - 1], c.Data) << "raw";
  }
}

TEST_F(TextQueue, ABinaryFileStopsItsJobAndThePrinterGetsNothing) {
  TPrivateCups cups(TextQueueSetup());
  TSocketPrinter printer;
  const TProgramRun made = AddDefaultQueue(cups, printer);
  ASSERT_EQ(made.Status, 0) << made.Err;
  std::string program =
      "\x7F"
      "ELF\x02\x01\x01" +
      std::string(9, '\0');
  for (int i = 0; i < 40000; ++i) program += static_cast<char>((i * 131) % 251);
  WriteFileBytes(Dir / "program", program);
  ASSERT_EQ(Lp(cups, {Dir / "program"}), 0);
  // The job ends stopped, with the reason in the log.
  std::vector<TPrivateCups::TJob> jobs;
  for (int i = 0; i < 600; ++i) {
    jobs = cups.Jobs();
    if (jobs.size() == 1 && jobs[0].State >= IPP_JSTATE_STOPPED) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_NE(jobs[0].State, IPP_JSTATE_COMPLETED);
  EXPECT_NE(cups.ErrorLog().find("Задание не напечатано: это не текст в кодировке UTF-8"),
            std::string::npos)
      << cups.ErrorLog();
  // The queue goes on; the printer got nothing of the program.
  WriteFileBytes(Dir / "a.txt", "AB\n");
  ASSERT_EQ(Lp(cups, {Dir / "a.txt"}), 0);
  std::vector<std::string> printed = printer.WaitForJobs(1);
  ASSERT_EQ(printed.size(), 1u) << cups.ErrorLog();
  EXPECT_EQ(printed[0], Printed(Font, 70, "AB\r\n\f"));
  // Raw jobs are not judged.
  ASSERT_EQ(Lp(cups, {"-o", "raw", Dir / "program"}), 0);
  printed = printer.WaitForJobs(2);
  ASSERT_EQ(printed.size(), 2u) << cups.ErrorLog();
  EXPECT_TRUE(printed[1] == program) << "the raw job differs";
}

TEST_F(TextQueue, LpoptionsListsTheTextOptionsAndAJobsOwnOptionWins) {
  TPrivateCupsSetup setup = TextQueueSetup();
  setup.Tcp = true;  // lpoptions -l connects to the queue's URI
  TPrivateCups cups(setup);
  TSocketPrinter printer;
  const TProgramRun made = AddDefaultQueue(cups, printer);
  ASSERT_EQ(made.Status, 0) << made.Err;
  auto tcp = cups.ClientEnv();
  tcp["CUPS_SERVER"] = cups.TcpServer();
  const TProgramRun options = RunCaptured({"lpoptions", "-p", "lx300", "-l"}, tcp);
  ASSERT_EQ(options.Status, 0) << options.Err;
  for (const char* line : {
           "PageSize/Media Size: *A4 Letter Legal w612h432 9.5x11 FanFoldGerman w680h864 "
           "FanFoldGermanLegal FanFoldUS Custom.WIDTHxHEIGHT\n",
           "dotfont-charset/Text Encoding: *UTF-8 CP866 WINDOWS-1251 KOI8-R ISO-8859-5\n",
           "wrap/Wrap Long Lines: *True False\n",
           "page-left/Left Margin (columns): *0 1 2 3 4 5 6 8 10\n",
           "page-right/Right Margin (columns): *0 1 2 3 4 5 6 8 10\n",
           "page-top/Top Margin (lines): *0 1 2 3 4 5 6 8 10\n",
           "page-bottom/Bottom Margin (lines): *0 1 2 3 4 5 6 8 10\n",
           "page-length/Page Length (lines): *Auto 36 66 70 72 84\n",
       }) {
    EXPECT_NE(options.Out.find(line), std::string::npos) << line << options.Out;
  }

  // The queue's default, as lpadmin sets it, and the job's own.
  ASSERT_EQ(RunProgram({"lpadmin", "-p", "lx300", "-o", "page-left=5"}, tcp), 0);
  WriteFileBytes(Dir / "a.txt", "AB\n");
  ASSERT_EQ(Lp(cups, {Dir / "a.txt"}), 0);
  ASSERT_EQ(Lp(cups, {"-o", "page-left=2", Dir / "a.txt"}), 0);
  ASSERT_EQ(Lp(cups, {"-o", "page-left=37", "-o", "media=w612h432", Dir / "a.txt"}), 0);
  const std::vector<std::string> jobs = printer.WaitForJobs(3);
  ASSERT_EQ(jobs.size(), 3u) << cups.ErrorLog();
  EXPECT_EQ(jobs[0], Printed(Font, 70, "     AB\r\n\f"));
  EXPECT_EQ(jobs[1], Printed(Font, 70, "  AB\r\n\f"));
  EXPECT_EQ(jobs[2], Printed(Font, 36, std::string(37, ' ') + "AB\r\n\f"));
}

TEST_F(TextQueue, AnotherProgramsQueueIsLeftAloneUnlessReplaced) {
  TPrivateCups cups(TextQueueSetup());
  TSocketPrinter laser;
  TSocketPrinter printer;
  // A disabled laser queue that rejects jobs, without a driver.
  cups.AddRawQueue("Laser", laser.Uri());
  cups.Disable("Laser");
  cups.Reject("Laser");
  const auto state = [&cups] {
    return RunCaptured({"lpstat", "-v", "Laser", "-p", "Laser", "-a", "Laser"}, cups.ClientEnv())
        .Out;
  };
  const std::string before = state();
  ASSERT_NE(before.find("disabled"), std::string::npos) << before;
  const std::vector<std::string> add = {"--add-printer", "laser",  "--device",      printer.Uri(),
                                        "--font",        FontFile, "--glyphs-from", GlyphsFile};
  TProgramRun run = Dotfont(add, cups);
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err,
            "dotfont: Принтер «Laser» уже есть, и сделан он не программой dotfont (Local Raw "
            "Printer): он остаётся как есть. Выберите другое имя. Заменить его можно с "
            "--replace.\n");
  EXPECT_EQ(state(), before);

  // Asked to, dotfont replaces it; then it is dotfont's own, and updated.
  std::vector<std::string> replace = add;
  replace.push_back("--replace");
  run = Dotfont(replace, cups);
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out,
            Made("Принтер «Laser» заменён", FontFile, GlyphsFile, QueueDevice(printer)) + "\n");
  run = Dotfont(add, cups);
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_TRUE(run.Out.starts_with("Принтер «Laser» обновлён: ")) << run.Out;
  WriteFileBytes(Dir / "a.txt", "AB\n");
  ASSERT_EQ(Lp(cups, {"-d", "Laser", Dir / "a.txt"}), 0);
  const std::vector<std::string> jobs = printer.WaitForJobs(1);
  ASSERT_EQ(jobs.size(), 1u) << cups.ErrorLog();
  EXPECT_EQ(jobs[0], Printed(Font, 70, "AB\r\n\f"));
}

TEST_F(TextQueue, SharedWhenAskedAndOtherwiseAsItWas) {
  TPrivateCups cups(TextQueueSetup());
  TSocketPrinter printer;
  const std::vector<std::string> add = {"--add-printer", "lx300",  "--device",      printer.Uri(),
                                        "--font",        FontFile, "--glyphs-from", GlyphsFile};
  ASSERT_EQ(Dotfont(add, cups).Status, 0);
  ASSERT_EQ(
      RunProgram({"lpadmin", "-p", "lx300", "-o", "printer-is-shared=false"}, cups.ClientEnv()), 0);
  const auto shared = [&cups] {
    return RunCaptured({"lpoptions", "-p", "lx300"}, cups.ClientEnv()).Out;
  };
  ASSERT_EQ(Dotfont(add, cups).Status, 0);
  EXPECT_NE(shared().find("printer-is-shared=false"), std::string::npos) << shared();
  std::vector<std::string> share = add;
  share.push_back("--share");
  const TProgramRun run = Dotfont(share, cups);
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Out.find(" Он открыт для других компьютеров."), std::string::npos) << run.Out;
  EXPECT_NE(shared().find("printer-is-shared=true"), std::string::npos) << shared();
}

TEST_F(TextQueue, AFailureSaysWhyAndMakesNoQueue) {
  struct Case {
    const char* Name;
    bool AdminForbidden;
    std::vector<std::string> Args;
    std::string Err;  // "%1": the scheduler's filter folder
    bool WithFilter = true;
  };
  const std::string junk = Dir / "junk.fnt";
  const std::vector<std::string> glyphs = {"--glyphs-from", GlyphsFile};
  const std::vector<Case> cases = {
      {"not a font",
       false,
       {"--add-printer", "lx300", "--device", "socket://127.0.0.1:9", "--font", junk},
       "dotfont: Файл «" + junk + "» не является файлом шрифта: неизвестная команда в байте 0\n"},
      {"an unknown device",
       false,
       {"--add-printer", "lx300", "--device", "nosuch://lx300", "--font", FontFile},
       "dotfont: Не удалось создать принтер «lx300»: Bad device-uri scheme \"nosuch\". Укажите "
       "адрес сетевого принтера (192.168.1.20 или socket://192.168.1.20:9100) или устройство из "
       "списка lpinfo -v (usb://…).\n"},
      {"a name the service would not take",
       false,
       {"--add-printer", "my lx300", "--device", "socket://127.0.0.1:9", "--font", FontFile},
       "dotfont: Имя принтера «my lx300» не годится: в нём не может быть пробелов и знаков / \\ ? "
       "' \" #, и оно не длиннее 127 байт\n"},
      {"not authorized",
       true,
       {"--add-printer", "lx300", "--device", "socket://127.0.0.1:9", "--font", FontFile},
       ""},
      {"glyphs from a family that is not installed",
       false,
       {"--add-printer", "lx300", "--device", "socket://127.0.0.1:9", "--font", FontFile,
        "--glyphs-from", "No Such Family"},
       "dotfont: Шрифт «No Such Family» не установлен\n"},
      {"glyphs from a file that is no font",
       false,
       {"--add-printer", "lx300", "--device", "socket://127.0.0.1:9", "--font", FontFile,
        "--glyphs-from", junk},
       "dotfont: Файл «" + junk + "» не является шрифтом PSF или BDF: неизвестный формат\n"},
      {"no filter where the service runs filters",
       false,
       {"--add-printer", "lx300", "--device", "socket://127.0.0.1:9", "--font", FontFile},
       "dotfont: Служба печати запускает фильтры только из папки %1, а фильтра texttodotfont в ней "
       "нет. Установите пакет dotfont или установите программу для всей системы: в сборке с "
       "префиксом /usr выполните «sudo cmake --install build» (см. README).\n",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TPrivateCupsSetup setup;
    if (c.WithFilter) setup.Filters = {TEXTTODOTFONT};
    setup.AdminForbidden = c.AdminForbidden;
    TPrivateCups cups(setup);
    std::vector<std::string> args = c.Args;
    // Glyphs from a file, unless the case names its own.
    if (std::find(args.begin(), args.end(), "--glyphs-from") == args.end()) {
      args.insert(args.end(), glyphs.begin(), glyphs.end());
    }
    const TProgramRun run = Dotfont(args, cups);
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out, "");
    if (c.AdminForbidden) {
      EXPECT_TRUE(
          run.Err.starts_with("dotfont: Не удалось создать принтер «lx300»: служба печати "
                              "не разрешает пользователю"))
          << run.Err;
      EXPECT_NE(run.Err.find("группы lpadmin"), std::string::npos) << run.Err;
    } else {
      std::string err = c.Err;
      if (const auto at = err.find("%1"); at != std::string::npos) {
        err.replace(at, 2, cups.ClientEnv().at("CUPS_SERVERBIN") + "/filter");
      }
      EXPECT_EQ(run.Err, err);
    }
    EXPECT_EQ(Dotfont({"--list-printers"}, cups).Out, "");
  }
}

TEST_F(TextQueue, ThePpdForLpadminIsTheOneTheQueueGets) {
  TPrivateCups cups({{TEXTTODOTFONT}});
  TProgramRun run = Dotfont({"--ppd", FontFile, "--glyphs-from", GlyphsFile}, cups);
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out, TextQueuePpd(Font, FileGlyphs().Bytes()));
  // The PPD alone on stdout, for lpadmin -P; what to know of the font on stderr.
  EXPECT_EQ(run.Err, "");

  // By default the glyphs are DejaVu Sans Mono's, drawn with the fill's rules.
  run = Dotfont({"--ppd", FontFile}, cups);
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  const std::string keyword = "*" + std::string(GlyphsKeyword) + ": \"";
  const std::size_t value = run.Out.find(keyword) + keyword.size();
  ASSERT_NE(value, std::string::npos + keyword.size());
  const std::optional<std::string> bytes =
      BytesFromPpdValue(std::string_view(run.Out).substr(value, run.Out.find('"', value) - value));
  ASSERT_TRUE(bytes);
  const std::optional<TGlyphBank> dejaVu = TGlyphBank::FromBytes(*bytes);
  ASSERT_TRUE(dejaVu);
  EXPECT_GT(dejaVu->Size(), 1000u);
  for (const char32_t c : std::u32string_view(
           U"№€₽«»—…ґєїіўәғқңөұүһљњђћџјαβγδΩ±×≤≥½§"
           U"░")) {
    EXPECT_NE(dejaVu->Find(c), nullptr) << static_cast<unsigned>(c);
  }

  // lpadmin -P with it makes a text queue as well.
  WriteFileBytes(Dir / "text.ppd", run.Out);
  TSocketPrinter printer;
  ASSERT_EQ(RunProgram({"lpadmin", "-p", "text", "-E", "-v", printer.Uri(), "-P", Dir / "text.ppd"},
                       cups.ClientEnv()),
            0);
  WriteFileBytes(Dir / "a.txt", "AB\n");
  ASSERT_EQ(Lp(cups, {"-d", "text", "-o", "media=A4", Dir / "a.txt"}), 0);
  std::vector<std::string> jobs = printer.WaitForJobs(1);
  ASSERT_EQ(jobs.size(), 1u) << cups.ErrorLog();
  EXPECT_EQ(jobs[0], Printed(Font, 70, "AB\r\n\f"));
  WriteFileBytes(Dir / "b.txt", "№ ґ\n");
  ASSERT_EQ(Lp(cups, {"-d", "text", "-o", "media=A4", Dir / "b.txt"}), 0);
  jobs = printer.WaitForJobs(2);
  ASSERT_EQ(jobs.size(), 2u) << cups.ErrorLog();
  EXPECT_EQ(jobs[1], Printed(Font, 70, Block(176, U"№ґ", &*dejaVu) + "\xB0 \xB1\r\n\f"));

  run = Dotfont({"--ppd", Dir / "junk.fnt"}, cups);
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, "dotfont: Файл «" + Dir / "junk.fnt" +
                         "» не является файлом шрифта: неизвестная команда в байте 0\n");
}

// The font's name is taken as the bytes given, whether or not they are UTF-8.
TEST_F(TextQueue, AFontNameThatIsNoUtf8KeepsItsBytes) {
  TPrivateCups cups({{TEXTTODOTFONT}});
  const std::string strange = Dir / "caf\xe9.fnt";
  WriteFileBytes(strange, Font);
  TProgramRun run = Dotfont({"--ppd", strange, "--glyphs-from", GlyphsFile}, cups);
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out, TextQueuePpd(Font, FileGlyphs().Bytes()));

  TSocketPrinter printer;
  run = Dotfont({"--add-printer", "lx300", "--device", printer.Uri(), "--font", strange,
                 "--glyphs-from", GlyphsFile},
                cups);
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out,
            Made("Создан принтер «lx300»", strange, GlyphsFile, QueueDevice(printer)) + "\n");
}

TEST_F(TextQueue, HelpNamesTheOptions) {
  TPrivateCups cups;
  const TProgramRun help = Dotfont({"--help"}, cups);
  for (const char* option : {"--add-printer <NAME>", "--device <URI>", "--font <FILE>", "--default",
                             "--share", "--replace", "--ppd <FILE>"}) {
    EXPECT_NE(help.Out.find(option), std::string::npos) << option;
  }
}

}  // namespace

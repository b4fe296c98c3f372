#include <gtest/gtest.h>

#include <cstdlib>

#include "PrivateCups.h"
#include "QueuePpd.h"
#include "TempDir.h"

// A text queue made by dotfont --add-printer on a private print service, with
// the built filter in its filter folder and an AppSocket listener as the
// printer: what lp of a text, of a PDF and of raw bytes makes of it.

namespace {

// A download file of codes 65 and 66, as the wizard saves it, and another font.
const std::string Font = Bytes({0x1B, 0x26, 0x00, 0x41, 0x42, 0x04, 0x80}) + std::string(10, '\0') +
                         Bytes({0x64}) + std::string(11, '\0');
const std::string OtherFont = Bytes({0x1B, 0x26, 0x00, 0x80, 0x80, 0x00}) + std::string(11, '\x55');

// A one-page PDF with a black bar, as an office program might print it.
std::string BarPdf() {
  const std::string content = "72 600 300 100 re f\n";
  const std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << >> "
      ">>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
  };
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (const std::size_t offset : offsets) {
    char entry[24];
    std::snprintf(entry, sizeof(entry), "%010zu 00000 n \n", offset);
    pdf += entry;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

// What the printer gets for a text: the font, 1/6-inch lines and the page
// length in them, then the text.
std::string Printed(const std::string& font, int lines, const std::string& text) {
  return font + "\x1B" + "2" + "\x1B" + "C" + static_cast<char>(lines) + text;
}

class TextQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TPrivateCups::Available()) return Missing("cupsd, lpadmin or the socket backend");
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) ::unsetenv(name);
    WriteFileBytes(FontFile, Font);
    WriteFileBytes(OtherFontFile, OtherFont);
    WriteFileBytes(Dir / "junk.fnt", "\x1B@");
  }

  TProgramRun Dotfont(std::vector<std::string> args, const TPrivateCups& cups) {
    auto env = cups.ClientEnv();
    env["XDG_CONFIG_HOME"] = Dir / "config";
    env["LSAN_OPTIONS"] = "suppressions=" LSAN_SUPPRESSIONS;
    args.insert(args.begin(), DOTFONT_EXE);
    return RunCaptured(args, env);
  }

  // lp as the user runs it; returns its exit status.
  static int Lp(const TPrivateCups& cups, std::vector<std::string> args) {
    args.insert(args.begin(), "lp");
    return RunProgram(args, cups.ClientEnv());
  }

  TTempDir Dir;
  std::string FontFile = Dir / "MyFont.fnt";
  std::string OtherFontFile = Dir / "Other.fnt";
};

TEST_F(TextQueue, TextsPrintWithTheFontPdfsAsGraphicsRawAsItIs) {
  TPrivateCups cups({{TEXTTODOTFONT}});
  TSocketPrinter printer;
  TProgramRun run = Dotfont(
      {"--add-printer", "lx300", "--device", printer.Uri(), "--font", FontFile, "--default"}, cups);
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out, "Создан принтер «lx300»: тексты на нём печатаются шрифтом " + FontFile +
                         " (устройство " + printer.Uri() +
                         "). Он выбран принтером по умолчанию.\n");
  EXPECT_EQ(run.Err, "");

  WriteFileBytes(Dir / "letter.txt", "Привет — «мир»!\n");
  ASSERT_EQ(Lp(cups, {"-o", "PageSize=Letter", Dir / "letter.txt"}), 0);
  std::vector<std::string> jobs = printer.WaitForJobs(1);
  ASSERT_EQ(jobs.size(), 1u) << cups.ErrorLog();
  EXPECT_EQ(jobs[0], Printed(Font, 66, "\x8F\xE0\xA8\xA2\xA5\xE2 - \"\xAC\xA8\xE0\"!\r\n\f"));

  // A DOS program's output, on stdin.
  WriteFileBytes(Dir / "dos.txt", "\x8F\xE0\r\n");
  ASSERT_EQ(RunProgram({"sh", "-c", "lp -o dotfont-charset=cp866 -o PageSize=A4 < \"$0\"",
                        Dir / "dos.txt"},
                       cups.ClientEnv()),
            0);
  jobs = printer.WaitForJobs(2);
  ASSERT_EQ(jobs.size(), 2u) << cups.ErrorLog();
  EXPECT_EQ(jobs[1], Printed(Font, 70, "\x8F\xE0\r\n\f"));

  const std::string raw = "\x1B@ commands \x0C";
  WriteFileBytes(Dir / "raw.prn", raw);
  ASSERT_EQ(Lp(cups, {"-o", "raw", Dir / "raw.prn"}), 0);
  jobs = printer.WaitForJobs(3);
  ASSERT_EQ(jobs.size(), 3u) << cups.ErrorLog();
  EXPECT_EQ(jobs[2], raw);

  // Another font on the same queue: updated in place, and the next text has it.
  run =
      Dotfont({"--add-printer", "lx300", "--device", printer.Uri(), "--font", OtherFontFile}, cups);
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out, "Принтер «lx300» обновлён: тексты на нём печатаются шрифтом " + OtherFontFile +
                         " (устройство " + printer.Uri() + ").\n");
  ASSERT_EQ(Lp(cups, {"-o", "PageSize=A4", Dir / "letter.txt"}), 0);
  jobs = printer.WaitForJobs(4);
  ASSERT_EQ(jobs.size(), 4u) << cups.ErrorLog();
  EXPECT_TRUE(jobs[3].starts_with(Printed(OtherFont, 70, "")));

  // cups-filters' usual chain makes the raster of a PDF.
  const std::string filters = "/usr/lib/cups/filter/";
  for (const char* filter : {"pdftopdf", "gstoraster"}) {
    if (!HaveProgram(filters + filter)) return Missing(filters + filter);
  }
  WriteFileBytes(Dir / "bar.pdf", BarPdf());
  ASSERT_EQ(Lp(cups, {Dir / "bar.pdf"}), 0);
  jobs = printer.WaitForJobs(5, 120);
  ASSERT_EQ(jobs.size(), 5u) << cups.ErrorLog();
  // CUPS's 9-pin driver: a reset, then the bar as bit-image graphics.
  EXPECT_TRUE(jobs[4].starts_with("\x1B@")) << jobs[4].substr(0, 16);
  EXPECT_NE(jobs[4].find("\x1B*"), std::string::npos) << cups.ErrorLog();
  EXPECT_EQ(jobs[4].find(OtherFont), std::string::npos);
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
  const std::vector<Case> cases = {
      {"not a font",
       false,
       {"--add-printer", "lx300", "--device", "socket://127.0.0.1:9", "--font", junk},
       "dotfont: Файл «" + junk + "» не является файлом шрифта: неизвестная команда в байте 0\n"},
      {"an unknown device",
       false,
       {"--add-printer", "lx300", "--device", "nosuch://lx300", "--font", FontFile},
       "dotfont: Не удалось создать принтер «lx300»: Bad device-uri scheme \"nosuch\".\n"},
      {"a name the service would not take",
       false,
       {"--add-printer", "my lx300", "--device", "socket://127.0.0.1:9", "--font", FontFile},
       "dotfont: Имя принтера «my lx300» не годится: в нём не может быть пробелов и знаков / \\ ? "
       "' \" #, и оно не длиннее 127 байт\n"},
      {"not authorized",
       true,
       {"--add-printer", "lx300", "--device", "socket://127.0.0.1:9", "--font", FontFile},
       ""},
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
    const TProgramRun run = Dotfont(c.Args, cups);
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
  TProgramRun run = Dotfont({"--ppd", FontFile}, cups);
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out, TextQueuePpd(Font));
  EXPECT_EQ(run.Err, "");

  // lpadmin -P with it makes a text queue as well.
  WriteFileBytes(Dir / "text.ppd", run.Out);
  TSocketPrinter printer;
  ASSERT_EQ(RunProgram({"lpadmin", "-p", "text", "-E", "-v", printer.Uri(), "-P", Dir / "text.ppd"},
                       cups.ClientEnv()),
            0);
  WriteFileBytes(Dir / "a.txt", "AB\n");
  ASSERT_EQ(Lp(cups, {"-d", "text", "-o", "media=A4", Dir / "a.txt"}), 0);
  const std::vector<std::string> jobs = printer.WaitForJobs(1);
  ASSERT_EQ(jobs.size(), 1u) << cups.ErrorLog();
  EXPECT_EQ(jobs[0], Printed(Font, 70, "AB\r\n\f"));

  run = Dotfont({"--ppd", Dir / "junk.fnt"}, cups);
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, "dotfont: Файл «" + Dir / "junk.fnt" +
                         "» не является файлом шрифта: неизвестная команда в байте 0\n");
}

TEST_F(TextQueue, HelpNamesTheOptions) {
  TPrivateCups cups;
  const TProgramRun help = Dotfont({"--help"}, cups);
  for (const char* option :
       {"--add-printer <NAME>", "--device <URI>", "--font <FILE>", "--default", "--ppd <FILE>"}) {
    EXPECT_NE(help.Out.find(option), std::string::npos) << option;
  }
}

}  // namespace

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>
#include <vector>

#include "FontBytes.h"
#include "FontReader.h"
#include "PrivateCups.h"
#include "TempDir.h"

// The real dotfont executable in a real X server, driven with xdotool as a
// user would, printing through a private CUPS scheduler to a listening port.

namespace {

using namespace std::chrono_literals;

struct QPointXY {
  int X, Y;
};

// Output of a command run through the shell, without its trailing newline.
std::string Capture(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) out += buffer.data();
    ::pclose(pipe);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

class TXServer {
 public:
  TXServer() {
    // A display number of its own, away from the low ones that servers
    // started with -displayfd take: one of those that ends removes its
    // socket, which may be another server's by then.
    for (int number = 100 + ::getpid() % 500, tries = 0; tries < 20; ++number, ++tries) {
      if (Start(number)) return;
    }
    throw std::runtime_error("Xvfb did not start");
  }
  ~TXServer() {
    ::kill(Pid, SIGTERM);
    ::waitpid(Pid, nullptr, 0);
  }
  std::string Display;

 private:
  // Whether a server now answers on the display; one that ends had it taken.
  bool Start(int number) {
    const std::string display = ":" + std::to_string(number);
    // -noreset: without it the server starts over when its last client
    // leaves, and refuses the next program while it does.
    Pid = StartProgram(
        {"Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"}, {}, "");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (Pid > 0 && std::chrono::steady_clock::now() < end) {
      if (::waitpid(Pid, nullptr, WNOHANG) == Pid) return false;
      // The lock file names the server that has the display: it must be ours.
      const std::string lock = ReadFileBytes("/tmp/.X" + std::to_string(number) + "-lock");
      const bool ours = std::atoi(lock.c_str()) == Pid;
      const std::string probe =
          "DISPLAY=" + display + " xdotool getdisplaygeometry >/dev/null 2>&1";
      if (ours && std::system(probe.c_str()) == 0) {
        Display = display;
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (Pid > 0) {
      ::kill(Pid, SIGTERM);
      ::waitpid(Pid, nullptr, 0);
    }
    return false;
  }

  int Pid = -1;
};

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TPrivateCups::Available() || !HaveProgram("Xvfb") || !HaveProgram("xdotool")) {
      return Missing("Xvfb, xdotool or CUPS");
    }
    X = std::make_unique<TXServer>();
    Cups = std::make_unique<TPrivateCups>();
    Printer = std::make_unique<TSocketPrinter>();
    Cups->AddRawQueue("lx300", Printer->Uri());
    Cups->SetDefault("lx300");
    ::setenv("DISPLAY", X->Display.c_str(), 1);
  }

  // Starts dotfont in the test's directory, with these command-line arguments.
  void Launch(std::vector<std::string> args = {}) {
    auto env = Cups->ClientEnv();
    env["DISPLAY"] = X->Display;
    env["QT_QPA_PLATFORM"] = "xcb";
    env["LSAN_OPTIONS"] = "suppressions=" LSAN_SUPPRESSIONS;
    // Recovery copies and settings go to the test's directory, never to the user's.
    env["XDG_DATA_HOME"] = Dir / "data";
    env["XDG_CONFIG_HOME"] = Dir / "config";
    args.insert(args.begin(), DOTFONT_EXE);
    Pid = StartProgram(args, env, Dir.Path.string());
    ASSERT_GT(Pid, 0);
  }

  void TearDown() override {
    if (Pid > 0 && !Exited(0s)) {
      ::kill(Pid, SIGKILL);
      ::waitpid(Pid, nullptr, 0);
    }
  }

  // Waits for a visible window of the program with this title and gives it
  // the keyboard. Titles are compared here, byte for byte: xdotool's own
  // --name matching depends on the locale.
  std::string Window(const std::string& title) {
    const auto end = std::chrono::steady_clock::now() + 60s;
    std::string found;
    while (found.empty() && std::chrono::steady_clock::now() < end) {
      std::istringstream ids(Capture("xdotool search --onlyvisible --class dotfont"));
      for (std::string id; found.empty() && std::getline(ids, id);) {
        if (Capture("xdotool getwindowname " + id) == title) found = id;
      }
      if (found.empty()) std::this_thread::sleep_for(100ms);
    }
    EXPECT_FALSE(found.empty()) << "no window " << title;
    Xdo("windowfocus --sync " + found);
    std::this_thread::sleep_for(300ms);  // let the page settle before input
    return found;
  }
  void Xdo(const std::string& args) {
    EXPECT_EQ(std::system(("timeout 20 xdotool " + args).c_str()), 0) << args;
  }
  // Clicks at client coordinates; without a window manager there is no frame.
  void Click(const std::string& window, int x, int y) {
    Xdo("mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) +
        " click 1");
    std::this_thread::sleep_for(100ms);
  }
  // Where the dot grid's picture is in the drawing page: its top-left corner is
  // the first pure red pixel of a blank grid. The page's layout depends on the font.
  QPointXY GridOrigin(const std::string& window) {
    const std::string shot = Dir / "window.ppm";
    EXPECT_EQ(std::system(("import -window " + window + " -depth 8 " + shot).c_str()), 0);
    std::istringstream in(ReadFileBytes(shot));
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    in.get();
    std::string pixels(static_cast<std::size_t>(width) * height * 3, '\0');
    in.read(pixels.data(), static_cast<std::streamsize>(pixels.size()));
    EXPECT_TRUE(magic == "P6" && maxValue == 255) << magic << " " << maxValue;
    // Column by column: the overview right of the grid shows red dots too.
    for (int x = 0; x < width; ++x) {
      for (int y = 0; y < height; ++y) {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        if (static_cast<unsigned char>(pixels[i]) == 255 && pixels[i + 1] == 0 &&
            pixels[i + 2] == 0) {
          return {x, y};
        }
      }
    }
    ADD_FAILURE() << "no grid in the drawing page";
    return {0, 0};
  }
  // Clicks a dot of the drawing page's picture, at picture coordinates.
  void ClickDot(const std::string& window, int x, int y) {
    const QPointXY origin = GridOrigin(window);
    Click(window, origin.X + x, origin.Y + y);
  }

  bool Exited(std::chrono::seconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    do {
      int status = 0;
      if (::waitpid(Pid, &status, WNOHANG) == Pid) {
        ExitStatus = status;
        Pid = -1;
        return true;
      }
      std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < end);
    return false;
  }

  // Codes 65..66 on the setup page, then two dots on "A" and one on "B";
  // the drawing page of "B" stays up.
  void DrawAB() {
    Window("Подготовка к созданию шрифта");
    Xdo("key Tab ctrl+a");
    Xdo("type 65");
    Xdo("key Tab ctrl+a");
    Xdo("type 66");
    Xdo("key Return");

    std::string page = Window("Прорисовка символа");
    ClickDot(page, 10, 10);   // column 1, row 8
    ClickDot(page, 60, 150);  // column 6, row 1
    Xdo("key Return");
    std::this_thread::sleep_for(500ms);
    page = Window("Прорисовка символа*");  // drawings not saved yet
    ClickDot(page, 118, 70);               // column 11, row 5
  }
  // The download file of DrawAB() with every header command.
  static std::string FontAB() {
    return HeaderBytes() + Bytes({65,   66,                                     //
                                  0x87, 0x80, 0, 0, 0, 0, 0x01, 0, 0, 0, 0, 0,  //
                                  0x6B, 0,    0, 0, 0, 0, 0,    0, 0, 0, 0, 0x10});
  }

  TTempDir Dir;
  std::unique_ptr<TXServer> X;
  std::unique_ptr<TPrivateCups> Cups;
  std::unique_ptr<TSocketPrinter> Printer;
  int Pid = -1;
  int ExitStatus = -1;
};

TEST_F(EndToEnd, DrawSaveAndPrintTheTestLine) {
  Launch();
  DrawAB();
  Xdo("key Return");

  Window("Создание шрифта завершено");
  const std::string file = ReadFileBytes(Dir / "MyFont.fnt");
  EXPECT_EQ(file, FontAB());

  Xdo("key Tab space");  // from Finish to "Напечатать пробную строку"
  const auto jobs = Printer->WaitForJobs(1);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0], file + "AB\r\n\r\n");
  EXPECT_EQ(Cups->JobTitles(), std::vector<std::string>{"lx300: Пробная строка"});

  Xdo("key Escape");  // Finish
  ASSERT_TRUE(Exited(10s)) << "the program did not end";
  EXPECT_TRUE(WIFEXITED(ExitStatus) && WEXITSTATUS(ExitStatus) == 0);
}

// Keys that come faster than the pages are drawn are all handled, in order.
TEST_F(EndToEnd, ThirtyPageDownsQueuedAtOnceReachTheThirtiethCode) {
  Launch();
  Window("Подготовка к созданию шрифта");
  Xdo("key Return");
  Window("Прорисовка символа");
  std::string keys;
  for (int i = 0; i < 30; ++i) keys += " Next";
  // Then a dot on the code reached, and the font saved.
  Xdo("key --delay 0" + keys + " space ctrl+s");
  const auto end = std::chrono::steady_clock::now() + 60s;
  while (!std::filesystem::exists(Dir / "MyFont.fnt") && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(100ms);
  }
  const TDownloadFont font = ReadDownloadFile(Dir / "MyFont.fnt");
  for (int code = 128; code <= 255; ++code) {
    const auto& definition = font.Definitions[static_cast<std::size_t>(code - 128)];
    EXPECT_EQ(definition.Columns[0], code == 158 ? 0x80 : 0) << code;
  }
  Xdo("key Escape");
  ASSERT_TRUE(Exited(10s)) << "the program did not end";
}

TEST_F(EndToEnd, OpensTheFontNamedOnTheCommandLine) {
  // Our own file with its header commands in another order: opened, it is
  // written back in the usual order. One code, so that every page has its own title.
  // The second name is "Пр.fnt" in CP1251, which is no UTF-8: its bytes count.
  for (const std::string name : {"Кириллица.fnt", "\xcf\xf0.fnt"}) {
    SCOPED_TRACE(name);
    const std::string file = Dir / name;
    const std::string definition = Bytes({0x04, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    WriteFileBytes(
        file, CommandBytes("ESC & 0") + CommandBytes("ESC x 0") + Bytes({65, 65}) + definition);
    Launch({file});

    Window("Подготовка к созданию шрифта");
    Xdo("key Return");
    Window("Прорисовка символа");
    Xdo("key Return");
    Window("Создание шрифта завершено");
    EXPECT_EQ(ReadFileBytes(file),
              CommandBytes("ESC x 0") + CommandBytes("ESC & 0") + Bytes({65, 65}) + definition);
    std::vector<std::string> entries;
    for (const auto& e : std::filesystem::directory_iterator(Dir.Path)) {
      // "data" and "config" are the program's own folders here.
      const std::string entry = e.path().filename().string();
      if (entry != "data" && entry != "config") entries.push_back(entry);
    }
    EXPECT_EQ(entries, std::vector<std::string>{name});
    std::filesystem::remove(file);

    Xdo("key Escape");
    ASSERT_TRUE(Exited(10s)) << "the program did not end";
    EXPECT_TRUE(WIFEXITED(ExitStatus) && WEXITSTATUS(ExitStatus) == 0);
  }
}

TEST_F(EndToEnd, DrawingsComeBackAfterTheProgramIsKilled) {
  Launch();
  DrawAB();
  // The recovery copy is written two seconds after a change, the last dot's
  // too; a busy machine may take longer. Once it has stayed the same for five
  // seconds, it holds every dot.
  const auto copies = [this] {
    std::string bytes;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(Dir / "data/dotfont/recovery", error)) {
      if (entry.path().extension() != ".lock") bytes += ReadFileBytes(entry.path());
    }
    return bytes;
  };
  const auto end = std::chrono::steady_clock::now() + 60s;
  std::string copy = copies();
  auto stillSince = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() < end &&
         (copy.empty() || std::chrono::steady_clock::now() - stillSince < 5s)) {
    std::this_thread::sleep_for(100ms);
    if (std::string now = copies(); now != copy) {
      copy = std::move(now);
      stillSince = std::chrono::steady_clock::now();
    }
  }
  ASSERT_FALSE(copy.empty()) << "no recovery copy";
  ::kill(Pid, SIGKILL);
  ASSERT_TRUE(Exited(10s));
  EXPECT_FALSE(std::filesystem::exists(Dir / "MyFont.fnt"));

  Launch();
  Window("dotfont");  // "Найдены несохранённые рисунки шрифта ..."
  Xdo("key Return");  // Да
  Window("Подготовка к созданию шрифта*");  // the drawings came back unsaved
  Xdo("key Return");
  Window("Прорисовка символа*");  // on "B", where the work stopped: its Next saves
  Xdo("key Return");
  Window("Создание шрифта завершено");
  EXPECT_EQ(ReadFileBytes(Dir / "MyFont.fnt"), FontAB()) << "every dot came back";

  Xdo("key Escape");
  ASSERT_TRUE(Exited(10s)) << "the program did not end";
  EXPECT_TRUE(WIFEXITED(ExitStatus) && WEXITSTATUS(ExitStatus) == 0);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(Dir / "data/dotfont/recovery")) {
    if (entry.path().extension() != ".lock") left.push_back(entry.path().filename());
  }
  EXPECT_TRUE(left.empty()) << "the copy went with the save: " << left.front();
}

}  // namespace

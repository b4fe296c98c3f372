// texttodotfont: the CUPS filter of a text queue. It prints a text job in the
// printer's text mode with the download font and the glyph bank the queue's
// PPD carries:
//   texttodotfont job user title copies options [file]
// The text is read from the file, or from stdin; the printer's bytes go to
// stdout, messages to stderr for the job's log.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CodeAllocation.h"
#include "CodePage.h"
#include "PrinterCodes.h"
#include "QueuePpd.h"
#include "QueueSettings.h"
#include "TextCheck.h"
#include "TextDecoder.h"
#include "TextLayout.h"
#include "Translate.h"

namespace {

// stdout is buffered, so success here means only that stdio took the bytes; a failure to deliver
// the last of them shows up at the fflush in Run.
void Write(std::string_view bytes) {
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) {
    throw EFilterError(FormatText(Translate("TextToDotfont", "Не удалось передать данные: %1"),
                                  {std::strerror(errno)}));
  }
}

// CUPS tells messages apart by the prefix of the stderr line, so the level must be a word it
// knows, such as ERROR or WARNING.
void Message(const char* level, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", level, text.c_str());
}

// What a warning names: the first few, and how many more there were.
class TNames {
 public:
  void Add(const std::string& name) {
    if (Count++ < Named) Text += (Text.empty() ? "" : ", ") + name;
  }
  int Size() const { return Count; }
  std::string All() const {
    if (Count <= Named) return Text;
    return Text + " " +
           FormatText(Translate("TextToDotfont", "и ещё %1"), {std::to_string(Count - Named)});
  }

 private:
  static constexpr int Named = 32;
  std::string Text;
  int Count = 0;
};

// The characters and bytes that printed as '?', one line for each kind; a
// text of another script names the first few of them.
void WarnMissing(const TTextDecoder& decoder, const std::string& charset) {
  TNames characters;
  TNames bytes;
  for (const TTextDecoder::TMissing& missing : decoder.Missing()) {
    if (missing.InvalidByte) {
      bytes.Add(MissingName(missing));
    } else {
      // A control character itself would only upset the log.
      characters.Add(CodePointName(missing.Value) +
                     (missing.Value >= 0xA0 ? " " + CodePointUtf8(missing.Value) : ""));
    }
  }
  if (characters.Size() > 0) {
    Message("WARNING",
            FormatText(Translate("TextToDotfont",
                                 "Символы, которых нет ни в шрифте, ни в принтере, ни в наборе "
                                 "глифов, напечатаны как «?»: %1"),
                       {characters.All()}));
  }
  if (bytes.Size() > 0) {
    Message("WARNING", FormatText(Translate("TextToDotfont",
                                            "Текст не в кодировке %1, напечатаны как «?»: %2"),
                                  {charset, bytes.All()}));
  }
}

// The job's data, read once for each copy: a file again from its start, a
// pipe from the copy of it kept while the first copy printed.
class TInput {
 public:
  TInput(const char* file, int copies) {
    if (file != nullptr) {
      Fd = ::open(file, O_RDONLY | O_CLOEXEC);
      if (Fd < 0) {
        throw EFilterError(FormatText(Translate("TextToDotfont", "Не удалось открыть файл %1: %2"),
                                      {file, std::strerror(errno)}));
      }
    }
    if (copies > 1 && ::lseek(Fd, 0, SEEK_SET) != 0) Spool = TempFile();
  }
  ~TInput() {
    if (Fd != STDIN_FILENO) ::close(Fd);
    if (Spool >= 0) ::close(Spool);
  }
  TInput(const TInput&) = delete;
  TInput& operator=(const TInput&) = delete;

  // The next piece; empty at the end.
  std::string_view Read() {
    for (;;) {
      const ssize_t n = ::read(Fd, Buffer.data(), Buffer.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) Fail(Translate("TextToDotfont", "Не удалось прочитать текст: %1"));
      const std::string_view piece(Buffer.data(), static_cast<std::size_t>(n));
      if (Spool >= 0 && !Rewound) Keep(piece);
      return piece;
    }
  }
  // Back to the start, for the next copy.
  void Rewind() {
    if (Spool >= 0 && !Rewound) {
      if (Fd != STDIN_FILENO) ::close(Fd);
      Fd = Spool;
      Spool = -1;
    }
    Rewound = true;
    if (::lseek(Fd, 0, SEEK_SET) != 0) {
      Fail(Translate("TextToDotfont", "Не удалось прочитать текст: %1"));
    }
  }

 private:
  [[noreturn]] static void Fail(const std::string& pattern) {
    throw EFilterError(FormatText(pattern, {std::strerror(errno)}));
  }
  // An unnamed file in the print service's temporary folder.
  static int TempFile() {
    const char* tmp = std::getenv("TMPDIR");
    const std::string dir = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
      // A file system without unnamed files: a named one, gone at once.
      std::string name = dir + "/texttodotfont-XXXXXX";
      fd = ::mkostemp(name.data(), O_CLOEXEC);
      if (fd >= 0) ::unlink(name.c_str());
    }
    if (fd < 0) Fail(Translate("TextToDotfont", "Не удалось сохранить текст для копий: %1"));
    return fd;
  }
  void Keep(std::string_view piece) {
    for (std::size_t done = 0; done < piece.size();) {
      const ssize_t n = ::write(Spool, piece.data() + done, piece.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) Fail(Translate("TextToDotfont", "Не удалось сохранить текст для копий: %1"));
      done += static_cast<std::size_t>(n);
    }
  }

  int Fd = STDIN_FILENO;
  int Spool = -1;
  bool Rewound = false;
  std::vector<char> Buffer = std::vector<char>(1 << 16);
};

// One copy of the text: its printer codes found, its characters decoded,
// laid out on the page and given their codes, from the font, the printer's
// own or the glyphs (which keep where the last copy left them); the
// printer's bytes gather in Out.
class TCopy : TPrinterCodes::TSink {
 public:
  TCopy(const TJobSettings& settings, TCodeAllocation& codes)
      : Decoder(settings.Text.Charset, [&codes](char32_t c) { return codes.Has(c); }),
        Layout(settings.Text.Page, settings.Attributes),
        Allocation(codes),
        FindCodes(KeepsControlBytes(settings.Text.Charset)) {}

  // The copy's set-up, before its text.
  void Start() { Allocation.Raw(Layout.Setup(), Out); }
  void Put(std::string_view piece) {
    if (FindCodes) {
      Codes.Split(piece, *this);
    } else {
      Text(piece);
    }
    LayOut(false);
  }
  void Finish() {
    Codes.Finish(*this);
    LayOut(true);
    Layout.Finish(LaidOut);
    Coded();
    Allocation.Finish(Out);
  }

  TTextDecoder Decoder;
  TTextLayout Layout;
  std::string Out;
  std::size_t NulCharacters = 0;
  TNames Dropped;

 private:
  void Text(std::string_view bytes) override { Decoder.Decode(bytes, Characters); }
  void Code(const TPrinterCode& code) override {
    // The text before a code ends there; a character cut short by it is no text.
    LayOut(true);
    if (code.Kind == TPrinterCode::Drop && DroppedNames.insert(code.Name()).second) {
      Dropped.Add(code.Name());
    }
    Layout.Code(code, LaidOut);
    Coded();
  }
  void LayOut(bool textEnds) {
    if (textEnds) Decoder.Finish(Characters);
    NulCharacters +=
        static_cast<std::size_t>(std::count(Characters.begin(), Characters.end(), U'\0'));
    Layout.Put(Characters, LaidOut);
    Characters.clear();
    Coded();
  }
  // What is laid out, as the printer's codes and the glyphs they need.
  void Coded() {
    Allocation.Put(LaidOut, Out);
    LaidOut.clear();
  }

  TCodeAllocation& Allocation;
  TPrinterCodes Codes;
  bool FindCodes;
  std::set<std::string> DroppedNames;
  std::u32string Characters;  // the text's, not yet laid out
  std::u32string LaidOut;     // laid out, not yet coded
};

// The printer's bytes, held back (the font too) until the start of the data
// shows that it is text: a binary file sends the printer nothing.
class TOutput {
 public:
  void Add(std::string_view bytes) {
    if (Released) {
      Write(bytes);
    } else {
      Held += bytes;
    }
  }
  void Release() {
    Released = true;
    Write(std::exchange(Held, {}));
  }
  bool Released = false;

 private:
  std::string Held;
};

void WarnDropped(const TNames& dropped) {
  if (dropped.Size() == 0) return;
  Message("WARNING",
          FormatText(Translate("TextToDotfont",
                               "Команды принтера, которые очередь не передаёт, пропущены: %1"),
                     {dropped.All()}));
}

// What of the page the printer cannot have as the options ask.
void WarnPage(const TJobSettings& settings, const TTextLayout& layout) {
  const TTextPage& asked = settings.Text.Page;
  const TTextPage& page = layout.Page();
  if (settings.Text.LinesFromPaper && settings.PaperLength > 0 &&
      !FormFitsPaper(page.Lines, settings.PaperLength)) {
    Message("WARNING",
            FormatText(Translate("TextToDotfont",
                                 "Длина бумаги (%1 мм) — не целое число строк по 1/6 дюйма: на "
                                 "странице %2 строк, и место отрыва будет смещаться от страницы "
                                 "к странице. Длину страницы в строках задаёт -o page-length=…"),
                       {std::to_string(std::lround(settings.PaperLength * 25.4 / 72)),
                        std::to_string(page.Lines)}));
  }
  if (page.Left != asked.Left || page.Right != asked.Right || page.Top != asked.Top ||
      page.Bottom != asked.Bottom) {
    Message("WARNING",
            FormatText(Translate("TextToDotfont",
                                 "Поля не помещаются на странице и урезаны: слева %1, справа %2 "
                                 "столбцов, сверху %3, снизу %4 строк"),
                       {std::to_string(page.Left), std::to_string(page.Right),
                        std::to_string(page.Top), std::to_string(page.Bottom)}));
  }
}

int Run(int argc, char** argv) {
  const TJobSettings settings = ReadJobSettings(argv[5]);
  const int copies = std::max(std::atoi(argv[4]), 1);
  TInput input(argc == 7 ? argv[6] : nullptr, copies);
  TOutput output;
  // The table first: the font's ESC : 0 0 0 copies it.
  output.Add(settings.Rom->Select);
  output.Add(settings.Font);
  // The layout's set-up prints codes 128..159 as characters (ESC 6), whatever the font's header.
  TDownloadFont font = settings.Definitions;
  font.Options.EnableUpperControlCodes = true;
  TCodeAllocation codes(font, settings.Rom->Table, settings.Glyphs);
  TTextSample sample;
  int pages = 0;
  // Each copy from the top of a form, after the one font.
  for (int copy = 0; copy < copies; ++copy) {
    if (copy > 0) input.Rewind();
    TCopy text(settings, codes);
    if (copy == 0) WarnPage(settings, text.Layout);
    text.Start();
    const auto judge = [&] {
      sample.NulCharacters = text.NulCharacters;
      sample.InvalidBytes = text.Decoder.InvalidBytes();
      if (const auto refusal = sample.Refusal(settings.Text.Charset)) throw EFilterError(*refusal);
      output.Release();
    };
    const auto pass = [&] {
      output.Add(std::exchange(text.Out, {}));
      for (; copy == 0 && output.Released && pages < text.Layout.Pages(); ++pages) {
        std::fprintf(stderr, "PAGE: %d %d\n", pages + 1, copies);
      }
    };
    for (std::string_view piece = input.Read(); !piece.empty(); piece = input.Read()) {
      text.Put(piece);
      if (!output.Released && (sample.Bytes += piece.size()) >= TTextSample::Size) judge();
      pass();
    }
    text.Finish();
    if (!output.Released) judge();
    pass();
    if (copy > 0) continue;
    WarnMissing(text.Decoder, settings.Text.Charset);
    WarnDropped(text.Dropped);
  }
  // A text's own attributes end with its job.
  output.Add(TextAttributesReset(settings.Attributes));
  if (std::fflush(stdout) != 0) {
    throw EFilterError(FormatText(Translate("TextToDotfont", "Не удалось передать данные: %1"),
                                  {std::strerror(errno)}));
  }
  return 0;
}

}  // namespace

// Five arguments mean text from stdin and six a file, hence argc of 6 or 7. An exception derived
// from std::exception becomes an ERROR line and exit status 1, which tells CUPS that the filter
// failed.
int main(int argc, char** argv) {
  if (argc < 6 || argc > 7) {
    Message("ERROR", FormatText(Translate("TextToDotfont",
                                          "Вызов: %1 задание пользователь заголовок копий "
                                          "параметры [файл]"),
                                {argv[0]}));
    return 1;
  }
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    Message("ERROR", e.what());
    return 1;
  }
}

// texttodotfont: the CUPS filter of a text queue. It prints a text job in the
// printer's text mode with the download font the queue's PPD carries:
//   texttodotfont job user title copies options [file]
// The text is read from the file, or from stdin; the printer's bytes go to
// stdout, messages to stderr for the job's log.
#include <cups/cups.h>
#include <cups/ppd.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "QueuePpd.h"
#include "TextEncoder.h"
#include "TextLayout.h"
#include "Translate.h"

namespace {

// What the filter cannot do without; the job stops.
class EFilterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The queue's font and paper, and the job's options.
struct TJobSettings {
  std::string Font;
  TTextPage Page;
  std::string Charset = "UTF-8";
};

int IntOption(const char* name, int numOptions, cups_option_t* options, int fallback) {
  const char* value = cupsGetOption(name, numOptions, options);
  if (value == nullptr) return fallback;
  int number = 0;
  const char* end = value + std::strlen(value);
  const auto [ptr, error] = std::from_chars(value, end, number);
  return error == std::errc() && ptr == end ? number : fallback;
}

// The PPD API is the only one that reads a queue's PPD with the job's options marked.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
TJobSettings ReadSettings(int numOptions, cups_option_t* options) {
  const char* path = std::getenv("PPD");
  if (path == nullptr) {
    throw EFilterError(Translate("TextToDotfont", "Не задан PPD принтера (переменная PPD)"));
  }
  ppd_file_t* ppd = ppdOpenFile(path);
  if (ppd == nullptr) {
    int line = 0;
    const ppd_status_t status = ppdLastError(&line);
    throw EFilterError(FormatText(Translate("TextToDotfont", "Не удалось прочитать PPD %1: %2"),
                                  {path, ppdErrorString(status)}));
  }
  TJobSettings settings;
  ppdMarkDefaults(ppd);
  cupsMarkOptions(ppd, numOptions, options);
  if (const ppd_size_t* size = ppdPageSize(ppd, nullptr); size != nullptr) {
    settings.Page.Lines = PageLines(size->length);
  }
  const ppd_attr_t* font = ppdFindAttr(ppd, std::string(FontKeyword).c_str(), nullptr);
  const std::optional<std::string> bytes =
      font != nullptr && font->value != nullptr ? FontFromPpdValue(font->value) : std::nullopt;
  ppdClose(ppd);
  if (!bytes) {
    throw EFilterError(FormatText(
        Translate("TextToDotfont", "В PPD %1 нет шрифта: очередь создана не программой dotfont"),
        {path}));
  }
  settings.Font = *bytes;
  return settings;
}
#pragma GCC diagnostic pop

void ReadOptions(TJobSettings& settings, int numOptions, cups_option_t* options) {
  TTextPage& page = settings.Page;
  page.Left = IntOption("page-left", numOptions, options, 0);
  page.Right = IntOption("page-right", numOptions, options, 0);
  page.Top = IntOption("page-top", numOptions, options, 0);
  page.Bottom = IntOption("page-bottom", numOptions, options, 0);
  if (const char* wrap = cupsGetOption("wrap", numOptions, options); wrap != nullptr) {
    const std::string_view w = wrap;
    page.Wrap = !(w == "false" || w == "no" || w == "off" || w == "0");
  }
  if (const char* charset = cupsGetOption("dotfont-charset", numOptions, options);
      charset != nullptr && *charset != '\0') {
    settings.Charset = charset;
  }
}

void Write(std::string_view bytes) {
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) {
    throw EFilterError(FormatText(Translate("TextToDotfont", "Не удалось передать данные: %1"),
                                  {std::strerror(errno)}));
  }
}

void Message(const char* level, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", level, text.c_str());
}

// The characters and bytes that printed as '?', one line for each kind; a
// text of another script names the first few of them.
void WarnMissing(const TCodePageEncoder& encoder, const std::string& charset) {
  constexpr int Named = 32;
  struct TNames {
    std::string Text;
    int Count = 0;

    void Add(const std::string& name) {
      if (Count++ < Named) Text += (Text.empty() ? "" : ", ") + name;
    }
    std::string All() const {
      if (Count <= Named) return Text;
      return Text + " " +
             FormatText(Translate("TextToDotfont", "и ещё %1"), {std::to_string(Count - Named)});
    }
  };
  TNames characters;
  TNames bytes;
  for (const TCodePageEncoder::TMissing& missing : encoder.Missing()) {
    if (missing.InvalidByte) {
      bytes.Add(MissingName(missing));
    } else {
      // A control character itself would only upset the log.
      characters.Add(CodePointName(missing.Value) +
                     (missing.Value >= 0xA0 ? " " + CodePointUtf8(missing.Value) : ""));
    }
  }
  if (characters.Count > 0) {
    Message("WARNING", FormatText(Translate("TextToDotfont",
                                            "Символы, которых нет в %1, напечатаны как «?»: %2"),
                                  {std::string(encoder.Page().Name()), characters.All()}));
  }
  if (bytes.Count > 0) {
    Message("WARNING", FormatText(Translate("TextToDotfont",
                                            "Текст не в кодировке %1, напечатаны как «?»: %2"),
                                  {charset, bytes.All()}));
  }
}

int Run(int argc, char** argv) {
  cups_option_t* options = nullptr;
  const int numOptions = cupsParseOptions(argv[5], 0, &options);
  TJobSettings settings;
  try {
    settings = ReadSettings(numOptions, options);
    ReadOptions(settings, numOptions, options);
  } catch (...) {
    cupsFreeOptions(numOptions, options);
    throw;
  }
  cupsFreeOptions(numOptions, options);
  const int copies = std::max(std::atoi(argv[4]), 1);

  int input = STDIN_FILENO;
  if (argc == 7) {
    input = ::open(argv[6], O_RDONLY | O_CLOEXEC);
    if (input < 0) {
      throw EFilterError(FormatText(Translate("TextToDotfont", "Не удалось открыть файл %1: %2"),
                                    {argv[6], std::strerror(errno)}));
    }
  }
  TCodePageEncoder encoder(Cp866(), settings.Charset);
  TTextLayout layout(settings.Page);
  Write(settings.Font);
  Write(layout.Setup());

  // Each copy is the whole text again: with one, it streams through.
  std::string text;
  std::string codes;
  std::string out;
  std::string buffer(1 << 16, '\0');
  int pages = 0;
  const auto pass = [&](bool last) {
    if (last) {
      encoder.Finish(codes);
      layout.Put(codes, out);
      layout.Finish(out);
    } else {
      layout.Put(codes, out);
    }
    codes.clear();
    for (; pages < layout.Pages(); ++pages)
      std::fprintf(stderr, "PAGE: %d %d\n", pages + 1, copies);
    if (copies > 1) {
      text += out;
    } else {
      Write(out);
    }
    out.clear();
  };
  for (;;) {
    const ssize_t n = ::read(input, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      if (input != STDIN_FILENO) ::close(input);
      throw EFilterError(FormatText(Translate("TextToDotfont", "Не удалось прочитать текст: %1"),
                                    {std::strerror(error)}));
    }
    if (n == 0) break;
    encoder.Encode(std::string_view(buffer.data(), static_cast<std::size_t>(n)), codes);
    pass(false);
  }
  if (input != STDIN_FILENO) ::close(input);
  pass(true);
  for (int copy = 0; copy < copies && copies > 1; ++copy) Write(text);
  if (std::fflush(stdout) != 0) {
    throw EFilterError(FormatText(Translate("TextToDotfont", "Не удалось передать данные: %1"),
                                  {std::strerror(errno)}));
  }
  WarnMissing(encoder, settings.Charset);
  return 0;
}

}  // namespace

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

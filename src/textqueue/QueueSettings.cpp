#include "QueueSettings.h"

#include <cups/cups.h>
#include <cups/ppd.h>
#include <strings.h>

#include <cstdlib>
#include <memory>

#include "FontReader.h"
#include "QueuePpd.h"
#include "Translate.h"

namespace {

// The PPD API is the only one that reads a queue's PPD with the job's options marked.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

struct TPpdClose {
  void operator()(ppd_file_t* ppd) const { ppdClose(ppd); }
};
using TPpd = std::unique_ptr<ppd_file_t, TPpdClose>;

struct TOptions {
  explicit TOptions(const char* text) : Count(cupsParseOptions(text, 0, &Options)) {}
  ~TOptions() { cupsFreeOptions(Count, Options); }
  TOptions(const TOptions&) = delete;
  TOptions& operator=(const TOptions&) = delete;

  cups_option_t* Options = nullptr;
  int Count;
};

TPpd OpenPpd(const char* path) {
  if (path == nullptr) {
    throw EFilterError(Translate("TextToDotfont", "Не задан PPD принтера (переменная PPD)"));
  }
  TPpd ppd(ppdOpenFile(path));
  if (ppd == nullptr) {
    int line = 0;
    const ppd_status_t status = ppdLastError(&line);
    throw EFilterError(FormatText(Translate("TextToDotfont", "Не удалось прочитать PPD %1: %2"),
                                  {path, ppdErrorString(status)}));
  }
  return ppd;
}

// The font as the download-file reader takes it: a value cut short, or
// anything but a font, would reach the printer before every text.
TDownloadFont ReadFont(ppd_file_t* ppd, const char* path, std::string& bytes) {
  const ppd_attr_t* attr = ppdFindAttr(ppd, std::string(FontKeyword).c_str(), nullptr);
  const std::optional<std::string> font =
      attr != nullptr && attr->value != nullptr ? BytesFromPpdValue(attr->value) : std::nullopt;
  if (!font) {
    throw EFilterError(FormatText(
        Translate("TextToDotfont", "В PPD %1 нет шрифта: очередь создана не программой dotfont"),
        {path}));
  }
  try {
    TDownloadFont parsed = ParseDownloadFont(*font, std::string(FontKeyword));
    bytes = *font;
    return parsed;
  } catch (const std::exception& e) {
    throw EFilterError(FormatText(
        Translate("TextToDotfont",
                  "Шрифт в PPD %1 не годится (%2). Сделайте очередь заново: dotfont --add-printer"),
        {path, e.what()}));
  }
}

TGlyphBank ReadGlyphs(ppd_file_t* ppd, const char* path) {
  const ppd_attr_t* attr = ppdFindAttr(ppd, std::string(GlyphsKeyword).c_str(), nullptr);
  if (attr == nullptr || attr->value == nullptr) return {};
  const std::optional<std::string> bytes = BytesFromPpdValue(attr->value);
  std::optional<TGlyphBank> bank = bytes ? TGlyphBank::FromBytes(*bytes) : std::nullopt;
  if (!bank) {
    throw EFilterError(
        FormatText(Translate("TextToDotfont", "Набор глифов в PPD %1 испорчен"), {path}));
  }
  return std::move(*bank);
}

}  // namespace

TJobSettings ReadJobSettings(const char* jobOptions) {
  const char* path = std::getenv("PPD");
  const TPpd ppd = OpenPpd(path);
  const TOptions job(jobOptions);
  ppdMarkDefaults(ppd.get());
  cupsMarkOptions(ppd.get(), job.Count, job.Options);

  TJobSettings settings;
  settings.Definitions = ReadFont(ppd.get(), path, settings.Font);
  const TDownloadFont& font = settings.Definitions;
  settings.Glyphs = ReadGlyphs(ppd.get(), path);
  // The draft mode the font chose is the queue's; a text's ESC x ends with its job.
  if (font.Options.SelectDraftMode) settings.Attributes.Quality = 0;

  const ppd_size_t* size = ppdPageSize(ppd.get(), nullptr);
  settings.PaperLength = size != nullptr ? size->length : 0;
  const int paperLines = size != nullptr ? PageLines(size->length) : TTextPage{}.Lines;
  settings.Text = ReadTextOptions(
      [&](std::string_view keyword) -> std::string {
        const std::string name(keyword);
        const char* value = cupsGetOption(name.c_str(), job.Count, job.Options);
        // The marked choice is the job's when it is one of the choices, the
        // queue's default otherwise; a value of the job's that no choice
        // names still wins.
        const ppd_choice_t* marked = ppdFindMarkedChoice(ppd.get(), name.c_str());
        if (marked != nullptr && (value == nullptr || strcasecmp(value, marked->choice) == 0)) {
          return marked->choice;
        }
        return value != nullptr ? value : "";
      },
      paperLines);
  settings.Rom = FindRomTable(settings.Text.Rom);
  if (settings.Rom == nullptr) {
    throw EFilterError(FormatText(Translate("TextToDotfont",
                                            "Неизвестная таблица принтера dotfont-rom=%1: можно "
                                            "pc437, pc866 или none"),
                                  {settings.Text.Rom}));
  }
  return settings;
}

#pragma GCC diagnostic pop

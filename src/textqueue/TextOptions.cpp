/*
 * Holds the table of text options with their choices and defaults, and turns the values a job or
 * queue gives for them into TTextSettings. ReadTextOptions fetches each value by keyword through
 * the caller's function, parses it, and keeps the setting's initial value where parsing gives
 * nothing. The table is not consulted there, so its defaults have to agree with the initializers
 * in TTextSettings and TTextPage. The choice lists do not limit a job either: numbers go through
 * as parsed, and TTextLayout bounds them to the page.
 */
#include "TextOptions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace {

constexpr TOptionChoice Charsets[] = {
    {"UTF-8", "Unicode (UTF-8)", "Юникод (UTF-8)"},
    {"CP866", "DOS Cyrillic (CP866)", "DOS, кириллица (CP866)"},
    {"WINDOWS-1251", "Windows Cyrillic (CP1251)", "Windows, кириллица (CP1251)"},
    {"KOI8-R", "KOI8-R", "KOI8-R"},
    {"ISO-8859-5", "ISO 8859-5", "ISO 8859-5"},
};

constexpr TOptionChoice YesNo[] = {{"True", "Yes", "Да"}, {"False", "No", "Нет"}};

// A dialog offers the usual margins; a job may ask for any.
constexpr TOptionChoice Margins[] = {
    {"0", "0", "0"}, {"1", "1", "1"}, {"2", "2", "2"}, {"3", "3", "3"},    {"4", "4", "4"},
    {"5", "5", "5"}, {"6", "6", "6"}, {"8", "8", "8"}, {"10", "10", "10"},
};

// Must stay a word that Number cannot parse: that failure is what selects the paper's length in
// ReadTextOptions.
constexpr std::string_view FromPaper = "Auto";

constexpr TOptionChoice PageLengths[] = {
    {FromPaper, "As the Paper", "По размеру бумаги"}, {"36", "36 (6 in)", "36 (6 дюймов)"},
    {"66", "66 (11 in)", "66 (11 дюймов)"},           {"70", "70 (A4)", "70 (A4)"},
    {"72", "72 (12 in)", "72 (12 дюймов)"},           {"84", "84 (14 in)", "84 (14 дюймов)"},
};

// What the printer's ROM holds above 127 (RomTables).
constexpr TOptionChoice Roms[] = {
    {"pc437", "PC437 (Graphics)", "PC437 (псевдографика)"},
    {"pc866", "PC866 (Cyrillic)", "PC866 (кириллица)"},
    {"none", "None", "Нет"},
};

// The size is written out: a row removed without lowering it would leave a last option with an
// empty keyword.
constexpr std::array<TTextOption, 8> Options{{
    {"dotfont-charset", "Text Encoding", "Кодировка текста", "UTF-8", Charsets},
    {"wrap", "Wrap Long Lines", "Переносить длинные строки", "True", YesNo, true},
    {"page-left", "Left Margin (columns)", "Левое поле (столбцов)", "0", Margins},
    {"page-right", "Right Margin (columns)", "Правое поле (столбцов)", "0", Margins},
    {"page-top", "Top Margin (lines)", "Верхнее поле (строк)", "0", Margins},
    {"page-bottom", "Bottom Margin (lines)", "Нижнее поле (строк)", "0", Margins},
    {"page-length", "Page Length (lines)", "Длина страницы (строк)", FromPaper, PageLengths},
    {"dotfont-rom", "Printer's Own Characters", "Собственные символы принтера", "pc437", Roms},
}};

// The whole text must be a decimal integer: "12" gives 12 and "-3" gives -3, while "", "+5", "5mm"
// and a value too big for int give none.
std::optional<int> Number(std::string_view text) {
  int number = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, number);
  if (error != std::errc() || ptr != end) return std::nullopt;
  return number;
}

std::optional<bool> YesOrNo(std::string_view text) {
  for (const std::string_view yes : {"true", "yes", "on", "1"}) {
    if (SameText(text, yes)) return true;
  }
  for (const std::string_view no : {"false", "no", "off", "0"}) {
    if (SameText(text, no)) return false;
  }
  return std::nullopt;
}

}  // namespace

bool SameText(std::string_view a, std::string_view b) {
  // Sizes are compared first because std::equal reads b for the full length of a. The casts keep
  // bytes above 127 from reaching tolower as negative values, which is undefined.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::span<const TTextOption> TextOptions() { return Options; }

const TOptionChoice* FindChoice(const TTextOption& option, std::string_view value) {
  const auto found = std::find_if(option.Choices.begin(), option.Choices.end(),
                                  [&](const TOptionChoice& c) { return SameText(c.Value, value); });
  // The pointer leads into the array behind the option's span, so it outlives a temporary
  // TTextOption.
  return found == option.Choices.end() ? nullptr : &*found;
}

TTextSettings ReadTextOptions(const std::function<std::string(std::string_view)>& value,
                              int paperLines) {
  TTextSettings settings;
  if (std::string charset = value("dotfont-charset"); !charset.empty()) {
    settings.Charset = std::move(charset);
  }
  TTextPage& page = settings.Page;
  page.Wrap = YesOrNo(value("wrap")).value_or(page.Wrap);
  page.Left = Number(value("page-left")).value_or(page.Left);
  page.Right = Number(value("page-right")).value_or(page.Right);
  page.Top = Number(value("page-top")).value_or(page.Top);
  page.Bottom = Number(value("page-bottom")).value_or(page.Bottom);
  const std::optional<int> lines = Number(value("page-length"));
  // Any number counts as the job's own length, even one the layout will bound: "500" clears the
  // flag and is cut to 127 lines there, while "Auto" or an empty value takes paperLines.
  settings.LinesFromPaper = !lines;
  page.Lines = lines.value_or(paperLines);
  if (std::string rom = value("dotfont-rom"); !rom.empty()) settings.Rom = std::move(rom);
  return settings;
}

#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "TextLayout.h"

// The options of a text job. Each is a PPD option of the queue, so that print
// dialogs and lpoptions -l show it with its choices, in English and Russian,
// and a CUPS job option of the same name (lp -o page-left=5). A job may give
// a value the list of choices lacks: a margin of 37 columns, a code page that
// iconv knows.

struct TOptionChoice {
  std::string_view Value;
  std::string_view Text;
  std::string_view RussianText;
};

struct TTextOption {
  std::string_view Keyword;  // the PPD option's and the job option's name
  std::string_view Text;
  std::string_view RussianText;
  std::string_view Default;
  std::span<const TOptionChoice> Choices;
  bool Boolean = false;  // a yes-or-no option (PPD type Boolean)
};

// The PPD group the options are shown in.
inline constexpr std::string_view TextOptionsGroup = "dotfontText";
inline constexpr std::string_view TextOptionsGroupText = "Text Printing";
inline constexpr std::string_view TextOptionsGroupRussianText = "Печать текстов";

// The options in the order print dialogs show them.
std::span<const TTextOption> TextOptions();

// The option's choice that `value` names, regardless of case; none for a
// value the list lacks.
const TOptionChoice* FindChoice(const TTextOption& option, std::string_view value);
// Whether two option values are the same, as CUPS compares them: without case.
bool SameText(std::string_view a, std::string_view b);

// What a job's options make of the text: the charset it comes in, and the
// page, whose length is the paper's unless page-length gives it.
struct TTextSettings {
  std::string Charset = "UTF-8";
  TTextPage Page;
  bool LinesFromPaper = true;  // no page-length of the job's or the queue's
  std::string Rom = "pc437";   // what the printer's ROM holds above 127 (RomTables)
};

// The settings from each option's value, as `value` gives it for a keyword
// (empty for none); a value that is no number, or no yes or no, counts as the
// option's default. paperLines: the page length of the job's paper.
TTextSettings ReadTextOptions(const std::function<std::string(std::string_view)>& value,
                              int paperLines);

#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "PrinterCodes.h"
#include "PrivateCups.h"
#include "QueueGlyphs.h"
#include "QueuePpd.h"
#include "TempDir.h"

// texttodotfont as CUPS runs it: the queue's PPD named by PPD, the job's
// options in argv, the text on stdin or as a file; the printer's bytes on stdout.

// The fill's default font, codes 128..241 as the wizard saves it, and the
// queue's glyphs for what neither it nor the printer has.
inline const std::string Font = RussianFontBytes();
inline const std::string Glyphs = TestBank().Bytes();

// The text attributes as the test font leaves them: its ESC x 0 chose draft.
inline const TTextAttributes Draft = [] {
  TTextAttributes draft;
  draft.Quality = 0;
  return draft;
}();

// What goes before each copy's text: the text attributes reset, 1/6-inch
// lines, the page length in them, and codes 128..159 printed as characters.
inline std::string PageSetup(int lines, const TTextAttributes& start = Draft) {
  return TextAttributesReset(start) + "\x1B" + "C" + std::string(1, static_cast<char>(lines)) +
         "\x1B" + "6";
}

// What ends a job: the text attributes reset, so the next job starts as this one did.
inline const std::string JobEnd = TextAttributesReset(Draft);

// `count` lines of `text`, each ending in CR LF.
inline std::string Lines(int count, const std::string& text) {
  std::string lines;
  for (int i = 0; i < count; ++i) lines += text + "\r\n";
  return lines;
}

// The lines of a log other than its PAGE: and DEBUG: lines.
inline std::string Messages(const std::string& log) {
  std::string messages;
  std::istringstream err(log);
  for (std::string line; std::getline(err, line);) {
    if (!line.starts_with("PAGE: ") && !line.starts_with("DEBUG: ")) messages += line + "\n";
  }
  return messages;
}

// The paper as a printer feeds it for the bytes after the page set-up: the
// lines with text on each sheet, a form feed always ejecting one (at the top
// of a form too, as Epson's manuals say), and whether the paper ends at the
// top of a form.
struct TPaper {
  std::vector<int> Sheets;
  bool EndsAtTopOfForm = true;
};

inline TPaper FeedPaper(const std::string& printed, int pageLength) {
  TPaper paper;
  const int height = pageLength * 36;  // in 1/216 inch
  int spacing = 36;
  int y = 0;
  int lines = 0;
  bool text = false;
  const auto endSheet = [&] {
    paper.Sheets.push_back(lines);
    lines = 0;
    y = 0;
  };
  for (std::size_t i = 0; i < printed.size(); ++i) {
    const auto c = static_cast<unsigned char>(printed[i]);
    if (c == 0x1B && i + 1 < printed.size()) {
      const char command = printed[++i];
      const auto parameter = [&] { return static_cast<unsigned char>(printed[++i]); };
      if (command == '2') spacing = 36;
      if (command == '0') spacing = 27;
      if (command == '3') spacing = parameter();
      if (command == 'A') spacing = parameter() * 3;
      if (command == '$') i += 2;
      if (std::string_view("-SUWx").find(command) != std::string_view::npos) ++i;
      if (command == 'J') {
        y += parameter();
        if (y >= height) endSheet();
      }
    } else if (c == '\n') {
      lines += text ? 1 : 0;
      text = false;
      y += spacing;
      if (y >= height) endSheet();
    } else if (c == '\f') {
      lines += text ? 1 : 0;
      text = false;
      endSheet();
    } else if (c > ' ') {
      text = true;
    }
  }
  if (y > 0 || lines > 0 || text) {
    paper.EndsAtTopOfForm = false;
    paper.Sheets.push_back(lines + (text ? 1 : 0));
  }
  return paper;
}

class TextFilter : public ::testing::Test {
 protected:
  void SetUp() override { WriteFileBytes(Ppd, TextQueuePpd(Font, Glyphs)); }

  // Runs the filter on the text, from stdin or from a file.
  TProgramRun Filter(const std::string& text, const std::string& options = "",
                     bool fromFile = false, const std::string& copies = "1") {
    WriteFileBytes(Input, text);
    std::vector<std::string> argv = {TEXTTODOTFONT, "42", "user", "letter.txt", copies, options};
    if (fromFile) argv.push_back(Input);
    return RunCaptured(argv, {{"PPD", Ppd}, {"TMPDIR", Dir.Path.string()}},
                       fromFile ? std::string() : Input);
  }

  TTempDir Dir;
  std::string Ppd = Dir / "text.ppd";
  std::string Input = Dir / "letter.txt";
};

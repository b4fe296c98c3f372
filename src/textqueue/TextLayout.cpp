#include "TextLayout.h"

#include <algorithm>

namespace {

constexpr char Esc = '\x1B';
constexpr int TabStop = 8;
// ESC C takes a page length of 1..127 lines.
constexpr int MaxPageLength = 127;

}  // namespace

TTextLayout::TTextLayout(const TTextPage& page)
    : PageLength(std::clamp(page.Lines, 1, MaxPageLength)),
      Left(std::max(page.Left, 0)),
      Width(std::max(page.Columns - Left - std::max(page.Right, 0), 1)),
      Top(std::max(page.Top, 0)),
      TextLines(std::max(PageLength - Top - std::max(page.Bottom, 0), 1)),
      Wrap(page.Wrap) {
  // Margins that leave no room keep a line of one column.
  if (Top >= PageLength) Top = PageLength - 1;
  TextLines = std::min(TextLines, PageLength - Top);
}

std::string TTextLayout::Setup() const {
  return {Esc, '2', Esc, 'C', static_cast<char>(PageLength)};
}

void TTextLayout::Put(std::u32string_view text, std::u32string& out) {
  for (const char32_t c : text) {
    if (PendingCr) {
      PendingCr = false;
      if (c == '\n') {
        EndLine(out);
        continue;
      }
      CarriageReturn(out);
    }
    switch (c) {
      case '\n':
        EndLine(out);
        break;
      case '\r':
        // CR LF ends a line once; a CR alone returns the carriage.
        PendingCr = true;
        break;
      case '\t':
        Tab(out);
        break;
      case '\f':
        FormFeed(out);
        break;
      default:
        // Other control codes would reach the printer as commands.
        if (c < U' ' || c == 0x7F) break;
        if (!Room(out)) break;
        StartLine(out);
        out.push_back(c);
        ++Column;
    }
  }
}

void TTextLayout::Finish(std::u32string& out) {
  if (PendingCr) {
    PendingCr = false;
    CarriageReturn(out);
  }
  if (LineStarted) EndLine(out);
  if (PageStarted || PageFull) {
    out.push_back(U'\f');
    ++PageCount;
    PageStarted = PageFull = false;
    LinesOnPage = 0;
  }
}

bool TTextLayout::Room(std::u32string& out) {
  if (Column < Width) return true;
  if (!Wrap) return false;
  EndLine(out);
  return true;
}

void TTextLayout::StartPage(std::u32string& out) {
  if (PageFull) {
    out.push_back(U'\f');
    ++PageCount;
    PageFull = PageStarted = false;
    LinesOnPage = 0;
  }
  if (PageStarted) return;
  PageStarted = true;
  for (int i = 0; i < Top; ++i) out += U"\r\n";
}

void TTextLayout::StartLine(std::u32string& out) {
  if (LineStarted) return;
  StartPage(out);
  LineStarted = true;
  out.append(static_cast<std::size_t>(Left), U' ');
}

void TTextLayout::EndLine(std::u32string& out) {
  StartPage(out);
  out += U"\r\n";
  LineStarted = false;
  Column = 0;
  if (++LinesOnPage == TextLines) PageFull = true;
}

void TTextLayout::CarriageReturn(std::u32string& out) {
  if (!LineStarted) return;
  // The line is printed over from its start.
  out.push_back(U'\r');
  LineStarted = false;
  Column = 0;
}

void TTextLayout::Tab(std::u32string& out) {
  if (!Room(out)) return;
  // A tab stops at the end of the line at the latest.
  const int spaces = std::min(TabStop - Column % TabStop, Width - Column);
  StartLine(out);
  out.append(static_cast<std::size_t>(spaces), U' ');
  Column += spaces;
}

void TTextLayout::FormFeed(std::u32string& out) {
  if (LineStarted) EndLine(out);
  // A form feed of the text ends its page, also a page the text filled or left blank.
  out.push_back(U'\f');
  ++PageCount;
  PageStarted = PageFull = false;
  LinesOnPage = 0;
}

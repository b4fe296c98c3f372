#include "TextLayout.h"

#include <algorithm>

namespace {

constexpr char Esc = '\x1B';
constexpr int TabStop = 8;
// ESC C takes a page length of 1..127 lines.
constexpr int MaxPageLength = 127;
constexpr int MaxColumns = 255;
// A column at 10 characters an inch, in 1/720 inch; a line at 6 an inch, in 1/216.
constexpr int ColumnWidth = 72;
constexpr int LineHeight = 36;
// ESC J moves at most this far.
constexpr int MaxFeed = 255;

// ESC $: the carriage to a place from the paper's left edge, in 1/720 inch,
// as far as the command reaches.
std::string PositionFromEdge(int at) {
  const int sixtieths = std::clamp(at / 12, 0, 0xFFFF);
  return {Esc, '$', static_cast<char>(sixtieths & 0xFF),
          static_cast<char>((sixtieths >> 8) & 0xFF)};
}

// A printer code's bytes as they go, among the characters.
void Raw(std::string_view bytes, std::u32string& out) {
  for (const char byte : bytes) out.push_back(RawByte + static_cast<unsigned char>(byte));
}

}  // namespace

TTextLayout::TTextLayout(const TTextPage& page, const TTextAttributes& start)
    : Length(std::clamp(page.Lines, 1, MaxPageLength)),
      Wrap(page.Wrap),
      Start(start),
      Attributes(start) {
  // Each margin within what the page and the margins before it leave, so a
  // line of one column and a page of one line remain.
  const int columns = std::clamp(page.Columns, 1, MaxColumns);
  Left = std::clamp(page.Left, 0, columns - 1);
  const int right = std::clamp(page.Right, 0, columns - 1 - Left);
  Width = (columns - Left - right) * ColumnWidth;
  const int top = std::clamp(page.Top, 0, Length - 1);
  const int bottom = std::clamp(page.Bottom, 0, Length - 1 - top);
  TextTop = top * LineHeight;
  TextBottom = (Length - bottom) * LineHeight;
  Height = Length * LineHeight;
  Bounded = {Length, columns, Left, right, top, bottom, Wrap};
}

std::string TTextLayout::Setup() const {
  return TextAttributesReset(Start) + std::string{Esc, 'C', static_cast<char>(Length), Esc, '6'};
}

void TTextLayout::Put(std::u32string_view codes, std::u32string& out) {
  const auto printable = [](char32_t c) { return c >= U' ' && c != 0x7F && c < RawByte; };
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const char32_t c = codes[i];
    if (PendingCr) {
      PendingCr = false;
      if (c == '\n') {
        EndLine(out);
        continue;
      }
      CarriageReturn(out);
    }
    if (printable(codes[i])) {
      // A run of characters at once, as much of it as each line takes.
      const std::size_t end = static_cast<std::size_t>(
          std::find_if_not(codes.begin() + static_cast<std::ptrdiff_t>(i), codes.end(), printable) -
          codes.begin());
      PutCharacters(codes.substr(i, end - i), out);
      i = end - 1;
      continue;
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
        if (LineStarted) EndLine(out);
        FormFeed(out);
        break;
      default:
        // Other control codes would reach the printer as commands.
        break;
    }
  }
}

void TTextLayout::PutCharacters(std::u32string_view characters, std::u32string& out) {
  while (!characters.empty()) {
    const int width = CharWidth();
    // A line cut short takes none of the rest.
    if (!Room(width, out)) return;
    StartLine(out);
    const std::size_t fit = std::clamp<std::size_t>(
        static_cast<std::size_t>(std::max(Width - X, 0) / width), 1, characters.size());
    out.append(characters.substr(0, fit));
    X += static_cast<int>(fit) * width;
    characters.remove_prefix(fit);
  }
}

void TTextLayout::Code(const TPrinterCode& code, std::u32string& out) {
  if (PendingCr) {
    PendingCr = false;
    CarriageReturn(out);
  }
  switch (code.Kind) {
    case TPrinterCode::Drop:
      return;
    case TPrinterCode::Reset:
      Raw(TextAttributesReset(Start), out);
      Attributes = Start;
      Spacing = LineHeight;
      return;
    case TPrinterCode::Pass:
      Apply(code, out);
      return;
  }
}

void TTextLayout::Apply(const TPrinterCode& code, std::u32string& out) {
  Attributes.Apply(code);
  switch (code.Effect) {
    case TCodeEffect::LineSpacing:
      Spacing = code.Value;
      break;
    case TCodeEffect::Feed:
      Raw(code.Bytes, out);
      Advance(code.Value);
      return;
    case TCodeEffect::Graphics:
    case TCodeEffect::PositionRelative:
      // Both move the carriage by their width from where it stands.
      StartLine(out);
      Raw(code.Bytes, out);
      MoveTo(static_cast<long long>(X) + code.Value);
      return;
    case TCodeEffect::PositionAbsolute: {
      StartLine(out);
      // The program counts from the left margin, the printer from the paper's edge.
      Raw(PositionFromEdge(code.Value + Left * ColumnWidth), out);
      MoveTo(code.Value);
      return;
    }
    default:
      break;
  }
  Raw(code.Bytes, out);
}

void TTextLayout::Finish(std::u32string& out) {
  if (PendingCr) {
    PendingCr = false;
    CarriageReturn(out);
  }
  if (LineStarted) EndLine(out);
  NewPage(out);
}

void TTextLayout::MoveTo(long long x) {
  // The carriage stops at the line's ends, however far codes would move it.
  X = static_cast<int>(std::clamp<long long>(x, 0, Width));
}

int TTextLayout::CharWidth() const {
  // Pica 10 and elite 12 characters an inch; condensed 17 and 20.
  const TTextAttributes& a = Attributes;
  int width = a.Condensed ? (a.Elite ? 36 : 42) : (a.Elite ? 60 : ColumnWidth);
  if (a.DoubleWidth || a.LineDoubleWidth) width *= 2;
  return width;
}

bool TTextLayout::Room(int width, std::u32string& out) {
  // A line takes its first character, however wide.
  if (X == 0 || X + width <= Width) return true;
  if (!Wrap) return false;
  EndLine(out);
  return true;
}

void TTextLayout::BeginLine(std::u32string& out) {
  // A line that would cross the bottom margin goes on the next page; the
  // first one of a page always fits.
  if (PageStarted && Y > TextTop && Y + Spacing > TextBottom) NewPage(out);
  if (!PageStarted) {
    PageStarted = true;
    FormFed = false;
    if (Y < TextTop) Feed(TextTop - Y, out);
  }
}

void TTextLayout::StartLine(std::u32string& out) {
  if (LineStarted) return;
  BeginLine(out);
  LineStarted = true;
  if (Left == 0) return;
  if (CharWidth() == ColumnWidth) {
    out.append(static_cast<std::size_t>(Left), U' ');
  } else {
    // Spaces of another pitch would make another margin.
    Raw(PositionFromEdge(Left * ColumnWidth), out);
  }
}

void TTextLayout::EndLine(std::u32string& out) {
  // An empty line is a line of the page too, below its top margin; one that
  // no longer fits above the bottom margin goes into it, as a report pads
  // its page before a form feed, and starts no page to be ejected blank.
  const bool intoBottomMargin =
      PageStarted && Y > TextTop && Y + Spacing > TextBottom && Y + Spacing <= Height;
  if (!LineStarted && !intoBottomMargin) BeginLine(out);
  out += U"\r\n";
  LineStarted = false;
  Attributes.Control('\n');
  X = 0;
  Advance(Spacing);
}

void TTextLayout::Advance(int amount) {
  Y += amount;
  // Past the form's end the paper stands on the next form.
  while (Y >= Height) {
    Y -= Height;
    PageStarted = false;
    FormFed = false;
    ++PageCount;
  }
}

void TTextLayout::Feed(int amount, std::u32string& out) {
  if (Spacing == LineHeight && amount % LineHeight == 0) {
    for (int i = 0; i < amount / LineHeight; ++i) out += U"\r\n";
  } else {
    for (int left = amount; left > 0; left -= MaxFeed) {
      Raw(std::string{Esc, 'J', static_cast<char>(std::min(left, MaxFeed))}, out);
    }
  }
  Advance(amount);
}

void TTextLayout::NewPage(std::u32string& out) {
  Attributes.Control('\f');
  // At the top of a form with nothing on it the paper is where a form feed would take it.
  if (Y == 0 && !PageStarted) return;
  Eject(out);
}

void TTextLayout::FormFeed(std::u32string& out) {
  Attributes.Control('\f');
  // Right after line feeds filled a page, or at the start, the paper stands
  // where the text's form feed would take it: no blank sheet. After another
  // form feed it ejects one, as the text asks.
  if (Y == 0 && !PageStarted && !FormFed) {
    FormFed = true;
    return;
  }
  Eject(out);
}

void TTextLayout::Eject(std::u32string& out) {
  out.push_back(U'\f');
  Y = 0;
  PageStarted = false;
  FormFed = true;
  ++PageCount;
}

void TTextLayout::CarriageReturn(std::u32string& out) {
  Attributes.Control('\r');
  if (!LineStarted) return;
  // The line is printed over from its start.
  out.push_back(U'\r');
  LineStarted = false;
  X = 0;
}

void TTextLayout::Tab(std::u32string& out) {
  const int width = CharWidth();
  if (!Room(width, out)) return;
  // A tab stops at the end of the line at the latest.
  const int stop = (X / (TabStop * width) + 1) * TabStop * width;
  const int spaces = std::min((stop - X + width - 1) / width, (Width - X) / width);
  StartLine(out);
  out.append(static_cast<std::size_t>(std::max(spaces, 0)), U' ');
  X += std::max(spaces, 0) * width;
}

#pragma once

#include <string>
#include <string_view>

#include "PrinterCodes.h"

// The page that text is laid out on: 6 lines an inch, 10 characters an inch,
// and margins in lines and columns, as CUPS's text options give them. Any
// values are taken: the layout bounds them to the page.
struct TTextPage {
  int Lines = 66;  // the form's length
  int Columns = 80;
  int Left = 0;
  int Right = 0;
  int Top = 0;
  int Bottom = 0;
  bool Wrap = true;  // false: a long line is cut
};

// A printer code's byte as the layout passes it among the characters it lays
// out: RawByte plus the byte, out of any character's way.
inline constexpr char32_t RawByte = 0x10FF00;

// Text (a column for each character) and printer codes as a 9-pin printer
// prints them in text mode, piece by piece: lines end in CR LF, tabs stop at
// every 8th column, long lines wrap (or are cut), and a page ends where its
// lines do or at a form feed. The paper stands at the top of a form at the
// start; the layout sends a form feed only where it does not stand there, so
// a full page ejects no blank sheet, and the text ends at the top of the
// next form. The text's own form feeds eject a sheet each, but the first at
// the start or right after a full page.
// The pitch and line spacing that printer codes choose count in the layout.
class TTextLayout {
 public:
  // start: the attributes each copy starts with, and the input's ESC @
  // brings back (the font's own mode among them).
  explicit TTextLayout(const TTextPage& page, const TTextAttributes& start = {});

  // What goes before each copy's text: the attributes of the start, so that
  // nothing of the last copy or job lasts, 1/6-inch lines, the page length in
  // them, and codes 128..159 printed as characters (the capital letters of
  // CP866), not taken as control codes. Never ESC @, which would put the
  // printer's own characters back.
  std::string Setup() const;
  void Put(std::u32string_view text, std::u32string& out);
  void Code(const TPrinterCode& code, std::u32string& out);
  // The end of the text: its last line and page are ended.
  void Finish(std::u32string& out);
  // The pages ended so far.
  int Pages() const { return PageCount; }
  // The page length in lines, as sent.
  int PageLength() const { return Length; }
  // The page as laid out: its margins bounded so that text fits on it.
  const TTextPage& Page() const { return Bounded; }

 private:
  int CharWidth() const;
  // Characters, each of which goes on a line (CR, LF and the like are none).
  void PutCharacters(std::u32string_view characters, std::u32string& out);
  // The page's top margin, or a new page, before a line.
  void BeginLine(std::u32string& out);
  void StartLine(std::u32string& out);
  void EndLine(std::u32string& out);
  // The layout's own form feed, where the paper is not at a form's top.
  void NewPage(std::u32string& out);
  // The text's form feed.
  void FormFeed(std::u32string& out);
  void Eject(std::u32string& out);
  void MoveTo(long long x);
  void Advance(int amount);
  void Feed(int amount, std::u32string& out);
  void CarriageReturn(std::u32string& out);
  void Tab(std::u32string& out);
  // Whether a character of the width goes on this line; a full one wraps or drops it.
  bool Room(int width, std::u32string& out);
  void Apply(const TPrinterCode& code, std::u32string& out);

  // The page, in 1/720 inch across and 1/216 inch down.
  int Length;
  int Left;
  int Width;  // the text between the margins
  int TextTop;
  int TextBottom;
  int Height;
  bool Wrap;
  TTextPage Bounded;
  TTextAttributes Start;

  int X = 0;  // from the left margin
  int Y = 0;  // from the top of the form
  int Spacing = 36;
  TTextAttributes Attributes;
  bool LineStarted = false;
  bool PageStarted = false;
  bool FormFed = false;  // the paper is at this form's top by a form feed
  bool PendingCr = false;
  int PageCount = 0;
};

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A DOS program's printer output mixes text with ESC/P printer codes. The
// codes that only change how text looks, its pitch or its line spacing reach
// the printer as they came; those that would undo the download font (ESC @,
// ESC &, ESC %, ESC 7, ESC t...) or the queue's paging (ESC C, ESC N, ESC l...)
// are left out, with their parameters, so nothing of them prints as text.

// What a code does to the layout of the text around it.
enum class TCodeEffect {
  None,
  Pica,              // ESC P: 10 characters an inch
  Elite,             // ESC M: 12
  Condensed,         // SI, ESC SI; Value 0 for DC2, which ends it
  DoubleWidth,       // ESC W n: Value n & 1
  LineDoubleWidth,   // SO, ESC SO: to the end of the line; Value 0 for DC4
  MasterSelect,      // ESC ! n: Value n
  LineSpacing,       // ESC 0, 1, 2, 3 n, A n: Value in 1/216 inch
  Feed,              // ESC J n: Value in 1/216 inch, without a carriage return
  Graphics,          // ESC K, L, Y, Z, *, ^: Value its width in 1/720 inch
  PositionAbsolute,  // ESC $: Value in 1/720 inch from the left margin
  PositionRelative,  // ESC \: Value in 1/720 inch, either way
};

// One printer code of the input.
struct TPrinterCode {
  enum TKind {
    Pass,   // to the printer as it came
    Drop,   // left out
    Reset,  // ESC @: the text attributes back to the start, the font kept
  };
  TKind Kind = Pass;
  std::string Bytes;
  TCodeEffect Effect = TCodeEffect::None;
  int Value = 0;

  // How the code is named in messages: "ESC C", "ESC 0x19".
  std::string Name() const;
};

// The text attributes that printer codes set and that last until other codes
// change them: what each copy starts with, and what a pass over a line
// already printed must bring back.
struct TTextAttributes {
  bool Bold = false;             // ESC E, ESC F
  bool DoubleStrike = false;     // ESC G, ESC H
  bool Italic = false;           // ESC 4, ESC 5
  bool Underline = false;        // ESC - n
  int Script = -1;               // ESC S n: 0 super-, 1 subscript; ESC T: -1
  bool DoubleWidth = false;      // ESC W n
  bool LineDoubleWidth = false;  // SO to the line's end, DC4
  bool Condensed = false;        // SI, DC2
  bool Elite = false;            // ESC M, ESC P
  bool Unidirectional = false;   // ESC U n
  int Quality = -1;  // ESC x n: 0 draft, 1 letter quality; -1 as the printer's panel says

  void Apply(const TPrinterCode& code);
  // A control that moves the carriage or the paper: a line's double width
  // (SO) ends at a line feed, a form feed and, on a 9-pin printer unlike an
  // ESC/P 2 one, a carriage return.
  void Control(char32_t control) {
    if (control == '\r' || control == '\n' || control == '\v' || control == '\f')
      LineDoubleWidth = false;
  }
  // The codes that set these attributes, whatever the printer's were.
  std::string Codes() const;
  bool operator==(const TTextAttributes&) const = default;
};

// What ESC @ becomes, and what starts each copy and ends the job: the
// attributes a printer's reset brings back, pica and 1/6-inch lines, without
// the reset itself, which would put the printer's own characters back.
std::string TextAttributesReset(const TTextAttributes& start = {});

// Splits a printer's input, piece by piece, into text and printer codes; a
// code cut at the end of a piece waits for the next one.
class TPrinterCodes {
 public:
  class TSink {
   public:
    virtual ~TSink() = default;
    virtual void Text(std::string_view bytes) = 0;
    virtual void Code(const TPrinterCode& code) = 0;
  };

  void Split(std::string_view piece, TSink& sink);
  // The end of the input: a code cut short there is left out.
  void Finish(TSink& sink);

 private:
  std::string Pending;  // the start of a code that the next piece ends
};

// Whether text in the charset keeps the printer's control bytes as they are,
// one byte each, so that printer codes can be found in it before it is
// decoded: true for UTF-8 and the 8-bit code pages, false for UTF-16 or ISO-2022.
bool KeepsControlBytes(const std::string& charset);

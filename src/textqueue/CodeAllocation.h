#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "CodePage.h"
#include "FontReader.h"
#include "GlyphBank.h"
#include "PrinterCodes.h"
#include "TextLayout.h"

// Which code prints each character of a text, from three sources in turn:
// the queue's font (each code it defines stands for its CP866 character),
// the printer's ROM (ASCII, and above 127 its table's characters where the
// font defines nothing) and the glyph bank, whose glyphs are downloaded onto
// free codes before the pass of the head that needs them, and stay there for
// later passes. Free are the codes 128..255 that the font does not define
// and that no ROM character the bank lacks holds; 128..159 only when the
// font's header has ESC 6, never 32..127, whose ROM glyphs could not be
// brought back. When a pass needs more codes than are free, the least
// recently used are defined anew: codes of no use first, then ROM
// characters not printed yet.
class TCodeAllocation {
 public:
  // rom: the table of the printer's ROM above 127, null for none. When the
  // whole text is known beforehand, `text` holds it: a ROM character it
  // lacks is of no use, and its code free.
  TCodeAllocation(const TDownloadFont& font, const TCodePage* rom, TGlyphBank bank,
                  std::u32string_view text = {});

  // Whether a source has the character.
  bool Has(char32_t character) const {
    return character < Printable.size() && Printable[character] != 0;
  }

  // One pass of the head over a line: printable characters only. Appends
  // an ESC & 0 block for each run of codes that bank glyphs go onto, then
  // the pass's codes. A pass that needs more glyphs than there are codes
  // for prints in several passes over the line, each after a CR, the text
  // attributes the line started with and the downloads it needs, the
  // others' characters as spaces. Its printer codes come again where they
  // change the pitch, the attributes or the position, graphics as a move of
  // their width; feeds do not. A character no source has prints as '?'.
  void Pass(std::u32string_view characters, std::string& out);

  // Text as the layout ends its lines: control codes pass as they are, and
  // the characters between them are passes, each printed as Pass() does; a
  // printer code's bytes (RawByte) go as they are, in their place in the
  // pass (in the first of several).
  void Put(std::u32string_view text, std::string& out);
  // The end of the text: a pass still open is printed.
  void Finish(std::string& out);
  // Bytes that go to the printer as they are, after the passes so far (a
  // copy's set-up): their text attributes count for the passes after them.
  void Raw(std::string_view bytes, std::string& out);

 private:
  struct TCode {
    char32_t Character = 0;  // what the code prints now; 0 for nothing useful
    bool Free = false;       // bank glyphs may go there
    long LastUsed = 0;       // the pass that last printed it
  };

  // The code that prints the character now, -1 for none.
  int CodeOf(char32_t character) const;
  void Hold(int code, char32_t character);
  // The free codes this pass does not print, those to define anew first.
  void FindVictims();
  void Download(const std::vector<char32_t>& glyphs, std::vector<int> codes, std::string& out);
  // Most passes have every character where it is already: coded at once.
  // False, and nothing coded, for a pass that needs glyphs downloaded.
  bool CodedAsHeld(std::u32string_view characters, std::string& out);
  // Downloads what glyphs there are codes for and prints the pass with
  // them; `later` gets the pass over the same line for the rest, empty when
  // there is none.
  void PassWithDownloads(std::u32string_view characters, std::u32string& later, std::string& out);
  // Codes as they are, and what they leave the printer's attributes.
  void Send(std::string_view bytes, std::string& out);
  void Track(std::u32string_view pass);

  TGlyphBank Bank;
  std::array<TCode, 256> Codes{};
  // By code point of the Basic Multilingual Plane, where the bank lies: the
  // code that prints it now (-1: none), and whether a source has it.
  std::vector<std::int16_t> Resident;
  std::vector<std::uint8_t> Printable;
  long Clock = 0;
  std::u32string Open;      // the pass Put gathers
  TTextAttributes Printer;  // as the codes so far leave them
  // A pass's glyphs to download and the codes for them, kept for the next.
  std::vector<char32_t> Wanted;
  std::vector<int> Victims;
};

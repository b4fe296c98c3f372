#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <ranges>
#include <set>
#include <string>
#include <vector>

#include "PrinterFormat.h"

// The codes a download font may define, and the range a new font starts with.
inline constexpr int MinCode = 32;
inline constexpr int MaxCode = 255;
inline constexpr int DefaultFirstCode = 128;
inline constexpr int DefaultLastCode = MaxCode;

inline bool IsSet(const TDots& dots, int col, int row) { return dots[col - 1][row - 1] == 1; }

// One character of the font: its code and its dot matrix.
class TESymbol {
 public:
  explicit TESymbol(std::uint8_t code) : Code(code) {}

  std::uint8_t Code;
  TDots Dots{};
  // The file does not define this code: the printer prints its own character.
  bool LeftToPrinter = false;
  // The attribute byte a file gave this character, and the dots it came
  // with: the file is written back with that byte while the dots are these.
  std::optional<std::uint8_t> FileAttribute;
  TDots FileDots{};
};

// What a character is besides its code: what undo brings back, what the
// overview shows.
struct TSymbolState {
  TDots Dots{};
  bool LeftToPrinter = false;

  friend bool operator==(const TSymbolState&, const TSymbolState&) = default;
};

inline TSymbolState StateOf(const TESymbol& symbol) { return {symbol.Dots, symbol.LeftToPrinter}; }

// Whether any cell of the matrix is a set dot.
bool HasSetDots(const TDots& dots);

// Codes in ascending order as runs, as messages name them: "65–67, 70".
std::string CodeRuns(const std::vector<int>& codes);
// The same with the word: "код 129", "коды 65–67, 70".
std::string NamedCodes(const std::vector<int>& codes);

// The character set. Its range first..last is what a pass draws and the file
// holds; a code that leaves the range keeps its record, and with it its
// drawing, for the list's life, and shows it again when the range includes it.
class TSymbolList {
 public:
  // Makes first..last the range (empty when last < first); new codes start blank.
  void Build(int first, int last);
  // Forgets every record and the range: another font takes this one's place.
  void Clear();

  std::size_t Count() const {
    return Last < First ? 0 : static_cast<std::size_t>(Last - First + 1);
  }
  int FirstCode() const { return First; }
  int LastCode() const { return Last; }

  // The record for code c of the range, first <= c <= last.
  TESymbol& ForCode(int code);
  const TESymbol& ForCode(int code) const;

  // Whether any code of the range is left to the printer.
  bool AnyLeftToPrinter() const;

  // Every record the list holds, in the range or not, in code order.
  auto Records() const { return std::views::values(Items); }

  // Drawn codes outside the range: a file written now would not hold them.
  std::vector<int> DrawnOutsideRange() const;

  // Remembers the range's dots, and which of its codes are left to the
  // printer, as they are now: just written to or read from a file.
  void MarkSaved();
  // Whether any record's dots, or any code's LeftToPrinter, differ from what
  // the last saved file holds; a drawn code that file does not hold counts.
  bool Modified() const;

 private:
  int First = 0;
  int Last = -1;
  // Nodes of a map stay put: a record's address holds until Clear.
  std::map<int, TESymbol> Items;
  std::map<int, TDots> Saved;        // drawn codes of the last saved file
  std::set<int> SavedLeftToPrinter;  // its codes left to the printer
};

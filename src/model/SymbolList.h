#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

// A character's 11 x 8 dot matrix. dots[c - 1][r - 1] is column c (1 = left)
// and row r (1 = lowest dot); a cell is set when it holds exactly 1.
using TDots = std::array<std::array<std::uint8_t, 8>, 11>;

inline bool IsSet(const TDots& dots, int col, int row) { return dots[col - 1][row - 1] == 1; }

// One character of the font: its code and its dot matrix.
class TESymbol {
 public:
  static constexpr int ColCount = std::tuple_size_v<TDots>;
  static constexpr int RowCount = std::tuple_size_v<TDots::value_type>;

  explicit TESymbol(std::uint8_t code) : Code(code) {}

  std::uint8_t Code;
  TDots Dots{};
  // The file does not define this code: the printer prints its own character.
  bool LeftToPrinter = false;
};

// Whether any cell of the matrix is a set dot.
bool HasSetDots(const TDots& dots);

// The character set: one record per code of the range, in code order.
// Records live on the heap so that a page may keep a reference to one
// while the list is not rebuilt.
class TSymbolList {
 public:
  // Makes the list hold first..last (nothing when last < first). Codes that
  // were already in the list keep their dots; new codes start blank.
  void Build(int first, int last);

  std::size_t Count() const { return Items.size(); }
  int FirstCode() const { return First; }
  int LastCode() const { return First + static_cast<int>(Items.size()) - 1; }

  // The record for code c, first <= c <= last.
  TESymbol& ForCode(int code);
  const TESymbol& ForCode(int code) const;

  // Whether any code of the range is left to the printer.
  bool AnyLeftToPrinter() const;

  // Remembers the dots and which codes are left to the printer as they are
  // now: just written to or read from a file.
  void MarkSaved();
  // Whether any dot or any code's LeftToPrinter differs from what was last
  // saved; a code that left the range with dots set counts, since its drawing
  // would be lost.
  bool Modified() const;

 private:
  int First = 0;
  std::vector<std::unique_ptr<TESymbol>> Items;
  std::map<int, TDots> Saved;
  std::set<int> SavedLeftToPrinter;
};

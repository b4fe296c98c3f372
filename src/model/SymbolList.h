#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// One character of the font: its code and its 11 x 8 dot matrix.
// Dots[c - 1][r - 1] is column c (1 = left) and row r (1 = lowest dot);
// a cell is set when it holds exactly 1.
class TESymbol {
 public:
  static constexpr int ColCount = 11;
  static constexpr int RowCount = 8;

  explicit TESymbol(std::uint8_t code) : Code(code) {}

  std::uint8_t Code;
  std::array<std::array<std::uint8_t, RowCount>, ColCount> Dots{};
};

// The character set: one record per code of the range, in code order.
// Records live on the heap so that a page may keep a reference to one
// while the list is not rebuilt.
class TSymbolList {
 public:
  // Drops every record, then creates blank ones for first..last
  // (none when last < first).
  void Build(int first, int last);

  std::size_t Count() const { return Items.size(); }
  int FirstCode() const { return First; }

  // The record for code c, first <= c <= last.
  TESymbol& ForCode(int code);
  const TESymbol& ForCode(int code) const;

 private:
  int First = 0;
  std::vector<std::unique_ptr<TESymbol>> Items;
};

#include "DrawnSigns.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// A sign by pin, pin 1 (the top one) first, '#' for a dot. Capitals stand on
// pin 7 and reach pin 2; no two dots of a pin are adjacent, and the parts a
// reader must tell apart lie three half-steps or two pins apart.
struct TDrawnSign {
  char32_t Character;
  std::array<std::string_view, Esc9Pin.Pins> Pins;
};
constexpr TDrawnSign DrawnSigns[] = {
    {U'©',
     {"..#.#.#.#..", "#.........#", "#....#.#..#", "#..#......#", "#..#......#", "#....#.#..#",
      "#.........#", "..#.#.#.#..", "..........."}},
    {U'®',
     {"..#.#.#.#..", "#.........#", "#..#.#....#", "#..#...#..#", "#..#.#....#", "#..#...#..#",
      "#.........#", "..#.#.#.#..", "..........."}},
    {U'№',
     {"...........", "#....#...#.", "#.#..#..#.#", "#..#.#...#.", "#...#......", "#....#..#.#",
      "#....#.....", "...........", "..........."}},
    {U'×',
     {"...........", "...........", "..#.....#..", "....#.#....", ".....#.....", "....#.#....",
      "..#.....#..", "...........", "..........."}},
    {U'™',
     {"...........", "#.#..#....#", ".#....#..#.", ".#...#..#.#", ".#...#....#", "...........",
      "...........", "...........", "..........."}},
};

}  // namespace

std::optional<TDots> DrawnSignDots(char32_t character, const TPrintedBaseline& baseline) {
  const auto sign = std::find_if(std::begin(DrawnSigns), std::end(DrawnSigns),
                                 [&](const TDrawnSign& s) { return s.Character == character; });
  if (sign == std::end(DrawnSigns) || baseline != PrintedBaseline(DefaultBaselineRow)) {
    return std::nullopt;
  }
  TPinDots pins{};
  for (int pin = 0; pin < Esc9Pin.Pins; ++pin) {
    for (int c = 0; c < Esc9Pin.Columns; ++c) pins[pin][c] = sign->Pins[pin][c] == '#';
  }
  return PlacedDots(pins);
}

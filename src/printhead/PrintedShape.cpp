#include "PrintedShape.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace {

// Pixels of the printed picture per half-step; a pin row is 1/72 inch, 5/3
// of a half-step (1/120 inch).
constexpr int Scale = 6;
constexpr int RowPixels = Scale * 5 / 3;

// The sizes of the regions of pixels equal to `ink`, and for blank ones
// whether they reach the border.
std::vector<std::pair<int, bool>> Regions(const TInkPicture& picture, bool ink, bool corners) {
  const int height = static_cast<int>(picture.size());
  const int width = height == 0 ? 0 : static_cast<int>(picture.front().size());
  // Row by row, flat: the pictures of glyphs are some ten thousand pixels.
  std::vector<std::uint8_t> open(static_cast<std::size_t>(width) *
                                 static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      open[static_cast<std::size_t>(y * width + x)] = picture[y][x] == ink;
  }
  std::vector<std::pair<int, bool>> regions;
  std::vector<int> stack;
  for (int start = 0; start < width * height; ++start) {
    if (!open[static_cast<std::size_t>(start)]) continue;
    open[static_cast<std::size_t>(start)] = 0;
    stack.assign(1, start);
    int size = 0;
    bool border = false;
    while (!stack.empty()) {
      const int at = stack.back();
      stack.pop_back();
      ++size;
      const int x = at % width, y = at / width;
      border |= x == 0 || y == 0 || x == width - 1 || y == height - 1;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          if ((dx == 0 && dy == 0) || (!corners && dx != 0 && dy != 0)) continue;
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
          const int next = ny * width + nx;
          if (!open[static_cast<std::size_t>(next)]) continue;
          open[static_cast<std::size_t>(next)] = 0;
          stack.push_back(next);
        }
      }
    }
    regions.push_back({size, border});
  }
  return regions;
}

}  // namespace

TShape ShapeOf(const TInkPicture& picture, int speck) {
  TShape shape;
  for (const auto& [size, border] : Regions(picture, true, true)) shape.Pieces += size >= speck;
  for (const auto& [size, border] : Regions(picture, false, false)) {
    shape.Counters += !border && size >= speck;
  }
  return shape;
}

TInkPicture PrintedPicture(const TDots& dots) {
  // A margin of blank around the cell, so that the outside is one region.
  constexpr int Margin = 2 * Scale;
  const int width = (Esc9Pin.Columns - 1) * Scale + 2 * Margin + 1;
  const int height = (Esc9Pin.Rows - 1) * RowPixels + 2 * Margin + 1;
  TInkPicture picture(static_cast<std::size_t>(height),
                      std::vector<bool>(static_cast<std::size_t>(width)));
  // One dot's disc, the same for every dot.
  constexpr double Radius = Scale * 1.4;
  constexpr int Reach = 2 * Scale;
  static const std::vector<std::pair<int, int>> disc = [] {
    std::vector<std::pair<int, int>> offsets;
    for (int dy = -Reach; dy <= Reach; ++dy) {
      for (int dx = -Reach; dx <= Reach; ++dx) {
        if (std::hypot(dx, dy) <= Radius) offsets.push_back({dx, dy});
      }
    }
    return offsets;
  }();
  for (int c = 1; c <= Esc9Pin.Columns; ++c) {
    for (int r = 1; r <= Esc9Pin.Rows; ++r) {
      if (!IsSet(dots, c, r)) continue;
      const int cx = Margin + (c - 1) * Scale, cy = Margin + (Esc9Pin.Rows - r) * RowPixels;
      for (const auto& [dx, dy] : disc) {
        picture[static_cast<std::size_t>(cy + dy)][static_cast<std::size_t>(cx + dx)] = true;
      }
    }
  }
  return picture;
}

// A blank smaller than that between three dots is no counter.
TShape PrintedShape(const TDots& dots) { return ShapeOf(PrintedPicture(dots), Scale); }

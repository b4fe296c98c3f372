#include "PrintedShape.h"

#include <cmath>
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
  std::vector<std::vector<bool>> seen(picture.size(),
                                      std::vector<bool>(static_cast<std::size_t>(width)));
  std::vector<std::pair<int, bool>> regions;
  for (int y0 = 0; y0 < height; ++y0) {
    for (int x0 = 0; x0 < width; ++x0) {
      if (seen[y0][x0] || picture[y0][x0] != ink) continue;
      std::vector<std::pair<int, int>> stack{{x0, y0}};
      seen[y0][x0] = true;
      int size = 0;
      bool border = false;
      while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        ++size;
        border |= x == 0 || y == 0 || x == width - 1 || y == height - 1;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            if ((dx == 0 && dy == 0) || (!corners && dx != 0 && dy != 0)) continue;
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
            if (seen[ny][nx] || picture[ny][nx] != ink) continue;
            seen[ny][nx] = true;
            stack.push_back({nx, ny});
          }
        }
      }
      regions.push_back({size, border});
    }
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
  constexpr double Radius = Scale * 1.4;
  for (int c = 1; c <= Esc9Pin.Columns; ++c) {
    for (int r = 1; r <= Esc9Pin.Rows; ++r) {
      if (!IsSet(dots, c, r)) continue;
      const int cx = Margin + (c - 1) * Scale, cy = Margin + (Esc9Pin.Rows - r) * RowPixels;
      for (int y = cy - 2 * Scale; y <= cy + 2 * Scale; ++y) {
        for (int x = cx - 2 * Scale; x <= cx + 2 * Scale; ++x) {
          if (std::hypot(x - cx, y - cy) <= Radius)
            picture[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = true;
        }
      }
    }
  }
  return picture;
}

// A blank smaller than that between three dots is no counter.
TShape PrintedShape(const TDots& dots) { return ShapeOf(PrintedPicture(dots), Scale); }

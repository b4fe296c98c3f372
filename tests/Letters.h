#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "CodePage.h"
#include "PrintedShape.h"

// Russian letters that must stay distinct and open at 11 x 8, as the head
// prints them (each dot a disc 1/60 inch across), for a fill from any source.
inline void ExpectDistinctLetters(const std::function<std::optional<TDots>(int code)>& fill) {
  auto dots = [&](const char* letter) {
    const int code = Cp866().CodeOfText(letter);
    EXPECT_GE(code, 128) << letter;
    const auto found = fill(code);
    EXPECT_TRUE(found.has_value()) << letter;
    return found.value_or(TDots{});
  };
  // The shape a reader needs to see.
  struct TShapeCase {
    const char* Letter;
    int Pieces;  // 0: any number
    int Counters;
    const char* Why;
  };
  const TShapeCase shapes[] = {
      {"Ю", 1, 1, "one letter, not I and O"},
      {"ю", 1, 1, "one letter, not i and o"},
      {"б", 1, 1, "keeps its counter, not a blob"},
      {"в", 1, 1, "keeps a counter"},
      {"а", 1, 1, "keeps its counter"},
      {"е", 1, 1, "keeps its counter"},
      {"о", 1, 1, "is closed"},
      {"Ы", 2, 1, "a soft sign and a stroke"},
  };
  for (const TShapeCase& c : shapes) {
    const TShape shape = PrintedShape(dots(c.Letter));
    if (c.Pieces != 0) {
      EXPECT_EQ(shape.Pieces, c.Pieces) << c.Letter << " " << c.Why;
    }
    EXPECT_GE(shape.Counters, c.Counters) << c.Letter << " " << c.Why;
  }
  // A letter with a mark has the mark apart from the letter, where the plain one has none.
  const std::pair<const char*, const char*> marked[] = {
      {"Ё", "Е"}, {"ё", "е"}, {"Й", "И"}, {"й", "и"}};
  for (const auto& [mark, plain] : marked) {
    EXPECT_GT(PrintedShape(dots(mark)).Pieces, PrintedShape(dots(plain)).Pieces)
        << mark << " has its mark above " << plain;
  }
  // Letters alike but for a stroke or a mark print apart.
  const std::pair<const char*, const char*> pairs[] = {
      {"Ш", "Щ"}, {"ш", "щ"}, {"И", "Й"}, {"и", "й"}, {"Ь", "Ъ"}, {"Ь", "Ы"}, {"Ъ", "Ы"},
      {"ь", "ъ"}, {"ь", "ы"}, {"ъ", "ы"}, {"Е", "Ё"}, {"е", "ё"}, {"Ж", "Х"}, {"Ц", "Щ"}};
  for (const auto& [a, b] : pairs) {
    const TDots one = dots(a), other = dots(b);
    int differ = 0;
    for (int c = 1; c <= 11; ++c) {
      for (int r = 1; r <= 8; ++r) differ += IsSet(one, c, r) != IsSet(other, c, r);
    }
    EXPECT_GE(differ, 1) << a << " and " << b;
  }
}

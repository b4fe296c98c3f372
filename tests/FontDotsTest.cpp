#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QString>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "FontDots.h"
#include "PrintedPins.h"
#include "PrintedShape.h"

namespace {

const QString Mono = "DejaVu Sans Mono";

// The dots of each pin, pin 1 (the top one) first.
std::vector<std::vector<int>> PrintedPinRows(const TDots& dots) {
  const bool descender = HasDescender(dots);
  std::vector<std::vector<int>> pins;
  for (int pin = 1; pin <= Esc9Pin.Pins; ++pin) {
    const int r = RowOfPin(descender, pin);
    std::vector<int> row;
    for (int c = 1; c <= Esc9Pin.Columns; ++c) {
      row.push_back(r >= 1 && r <= Esc9Pin.Rows && IsSet(dots, c, r) ? 1 : 0);
    }
    pins.push_back(row);
  }
  return pins;
}

bool Blank(const std::vector<int>& row) {
  return std::find(row.begin(), row.end(), 1) == row.end();
}

// The highest pin with a dot, 0 for none.
int TopPin(const TDots& dots) {
  const auto pins = PrintedPinRows(dots);
  for (std::size_t pin = 0; pin < pins.size(); ++pin) {
    if (!Blank(pins[pin])) return static_cast<int>(pin) + 1;
  }
  return 0;
}

class FontDotsOfMono : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QFontDatabase::families().contains(Mono)) << "fonts-dejavu-core";
  }

  // Each letter drawn once: the alphabets share most of theirs.
  TDots Of(char32_t character) {
    if (const auto found = Drawn.find(character); found != Drawn.end()) return found->second;
    const auto dots = Font.CharacterDots(character);
    EXPECT_TRUE(dots.has_value()) << QString::fromUcs4(&character, 1).toStdString();
    return Drawn[character] = dots.value_or(TDots{});
  }

  const TFontDots Font{QFont(Mono), 3, Cp866()};
  std::map<char32_t, TDots> Drawn;
};

// Every letter of an alphabet prints unlike every other: the letters that
// differ by a tail's turn (у, ү, ұ), a hook (ґ, г), a dot or a mark.
TEST_F(FontDotsOfMono, EachAlphabetsLettersPrintApart) {
  const std::vector<std::pair<const char*, std::u32string>> alphabets = {
      {"Russian", U"абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"},
      {"Ukrainian", U"абвгґдеєжзиіїйклмнопрстуфхцчшщьюяАБВГҐДЕЄЖЗИІЇЙКЛМНОПРСТУФХЦЧШЩЬЮЯ"},
      {"Belarusian", U"абвгдеёжзійклмнопрстуўфхцчшыьэюяАБВГДЕЁЖЗІЙКЛМНОПРСТУЎФХЦЧШЫЬЭЮЯ"},
      {"Kazakh",
       U"аәбвгғдеёжзийкқлмнңоөпрстуұүфхһцчшщъыіьэюя"
       U"АӘБВГҒДЕЁЖЗИЙКҚЛМНҢОӨПРСТУҰҮФХҺЦЧШЩЪЫІЬЭЮЯ"},
      {"Serbian", U"абвгдђежзијклљмнњопрстћуфхцчџшАБВГДЂЕЖЗИЈКЛЉМНЊОПРСТЋУФХЦЧЏШ"},
      {"Greek",
       U"αβγδεζηθικλμνξοπρσςτυφχψωάέήίόύώϊϋΐΰ"
       U"ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩΆΈΉΊΌΎΏΪΫ"},
  };
  for (const auto& [language, letters] : alphabets) {
    std::vector<TDots> dots;
    for (const char32_t letter : letters) dots.push_back(Of(letter));
    for (std::size_t i = 0; i < letters.size(); ++i) {
      for (std::size_t j = 0; j < i; ++j) {
        EXPECT_NE(dots[i], dots[j])
            << language << ": "
            << QString::fromStdU32String({letters[i], U' ', letters[j]}).toStdString();
      }
    }
  }
}

// A lower-case letter's part above the x-height gets the pins above it: the
// dot of і and ј prints on the top pin apart from the letter, where it would
// run into it on the x-height's pin, and ґ's hook rises above г.
TEST_F(FontDotsOfMono, WhatRisesAboveTheXHeightGetsPinsOfItsOwn) {
  const int xHeight = TopPin(Of(U'н'));
  ASSERT_EQ(xHeight, 3);
  for (const char32_t dotted : {U'і', U'ј', U'i', U'j'}) {
    SCOPED_TRACE(QString::fromUcs4(&dotted, 1).toStdString());
    const TDots dots = Of(dotted);
    const auto pins = PrintedPinRows(dots);
    EXPECT_FALSE(Blank(pins[0])) << "the dot on the top pin";
    EXPECT_TRUE(Blank(pins[1])) << "a blank pin under it";
    EXPECT_FALSE(Blank(pins[xHeight - 1])) << "the letter from the x-height down";
    EXPECT_EQ(PrintedShape(dots).Pieces, 2);
  }
  EXPECT_LT(TopPin(Of(U'ґ')), TopPin(Of(U'г')));
  EXPECT_EQ(TopPin(Of(U'г')), xHeight);
}

// A lower-case letter with a mark that needs two pins is the plain letter,
// one of its like rows dropped, under a blank pin and the mark: ό is the
// whole ο under its tonos, not a smaller ο.
TEST_F(FontDotsOfMono, ALowerCaseLetterWithAMarkIsItsPlainLetterUnderTheMark) {
  for (const auto& [marked, plain] : {std::pair{U'ό', U'ο'}, std::pair{U'ί', U'ι'}}) {
    SCOPED_TRACE(QString::fromUcs4(&marked, 1).toStdString());
    const auto markedPins = PrintedPinRows(Of(marked));
    const auto plainPins = PrintedPinRows(Of(plain));
    ASSERT_EQ(TopPin(Of(plain)), 3);
    EXPECT_FALSE(Blank(markedPins[0]));
    EXPECT_FALSE(Blank(markedPins[1]));
    EXPECT_TRUE(Blank(markedPins[2]));
    // Below the blank pin, the plain letter's rows with one of a like pair gone.
    std::vector<std::vector<int>> letter(markedPins.begin() + 3, markedPins.end());
    std::vector<std::vector<int>> from(plainPins.begin() + 2, plainPins.end());
    bool dropped = false;
    for (std::size_t pin = 0; pin + 1 < from.size() && !dropped; ++pin) {
      if (from[pin] != from[pin + 1]) continue;
      auto shorter = from;
      shorter.erase(shorter.begin() + static_cast<std::ptrdiff_t>(pin));
      dropped = shorter == letter;
    }
    EXPECT_TRUE(dropped);
  }
}

// A tail longer than the head reaches shows on the lowest pin what it does
// there: у's turns aside, ү's goes straight down, ұ's is crossed.
TEST_F(FontDotsOfMono, ATailShowsHowItEndsOnTheLowestPin) {
  const int lowest = PinOfRow(true, 1);
  auto tail = [&](char32_t letter) { return PrintedPinRows(Of(letter))[lowest - 1]; };
  const auto straight = tail(U'ү'), turning = tail(U'у'), crossed = tail(U'ұ');
  EXPECT_EQ(std::count(straight.begin(), straight.end(), 1), 1);
  EXPECT_NE(turning, straight);
  EXPECT_GT(std::count(crossed.begin(), crossed.end(), 1), 1);
}

// The lowest pin with a dot.
int BottomPin(const TDots& dots) {
  const auto pins = PrintedPinRows(dots);
  for (std::size_t pin = pins.size(); pin > 0; --pin) {
    if (!Blank(pins[pin - 1])) return static_cast<int>(pin);
  }
  return 0;
}

// How much of the room for dots in its box a character inks: a row of n
// columns holds at most (n + 1) / 2 dots, none adjacent.
double Inked(const TDots& dots) {
  const auto pins = PrintedPinRows(dots);
  int first = Esc9Pin.Columns, last = -1, set = 0;
  for (const auto& row : pins) {
    for (int c = 0; c < Esc9Pin.Columns; ++c) {
      if (row[c] == 0) continue;
      first = std::min(first, c);
      last = std::max(last, c);
      ++set;
    }
  }
  const int height = BottomPin(dots) - TopPin(dots) + 1;
  return static_cast<double>(set) / (height * ((last - first + 2) / 2));
}

// № © ® ™ print as what they are, not as blots: the parts a reader tells
// them by apart, the letter inside a ring, ™ raised above the line.
TEST_F(FontDotsOfMono, SignsPrintTheirPartsApart) {
  struct Case {
    char32_t Sign;
    int Pieces;
    int Counters;
    const char* Parts;
  };
  const Case cases[] = {
      {U'№', 3, 0, "N, its raised o and the bar under it"},
      {U'©', 2, 1, "a ring with C inside"},
      {U'®', 2, 2, "a ring with R inside, R's bowl closed"},
      {U'™', 2, 0, "T and M"},
      {U'×', 1, 0, "two crossed strokes"},
  };
  const TDots capital = Of(U'Н');
  std::vector<TDots> signs;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Parts);
    const TDots dots = Of(c.Sign);
    const TShape shape = PrintedShape(dots);
    EXPECT_EQ(shape.Pieces, c.Pieces);
    EXPECT_EQ(shape.Counters, c.Counters);
    EXPECT_LE(Inked(dots), 0.6);
    for (const TDots& other : signs) EXPECT_NE(dots, other);
    signs.push_back(dots);
  }
  // № stands on the line as high as a capital, © and ® reach past both, ™ is raised.
  EXPECT_EQ(TopPin(Of(U'№')), TopPin(capital));
  EXPECT_EQ(BottomPin(Of(U'№')), BottomPin(capital));
  for (const char32_t ringed : {U'©', U'®'}) {
    EXPECT_LT(TopPin(Of(ringed)), TopPin(capital));
    EXPECT_GT(BottomPin(Of(ringed)), BottomPin(capital));
  }
  EXPECT_EQ(TopPin(Of(U'™')), TopPin(capital));
  EXPECT_LT(BottomPin(Of(U'™')), BottomPin(capital) - 1);
  // × lies within a capital's height, clear of its top and its foot.
  EXPECT_GT(TopPin(Of(U'×')), TopPin(capital));
  EXPECT_LE(BottomPin(Of(U'×')), BottomPin(capital));
}

}  // namespace

#include <gtest/gtest.h>

#include "SymbolList.h"

namespace {

bool AllBlank(const TESymbol& s) {
  for (const auto& column : s.Dots)
    for (auto cell : column)
      if (cell != 0) return false;
  return true;
}

TEST(SymbolList, BuildCreatesBlankRecordsInCodeOrder) {
  TSymbolList list;
  list.Build(128, 255);
  ASSERT_EQ(list.Count(), 128u);
  for (int code = 128; code <= 255; ++code) {
    EXPECT_EQ(list.ForCode(code).Code, code);
    EXPECT_TRUE(AllBlank(list.ForCode(code)));
  }
}

TEST(SymbolList, SingleCodeAndEmptyRanges) {
  TSymbolList list;
  list.Build(255, 255);
  ASSERT_EQ(list.Count(), 1u);
  EXPECT_EQ(list.ForCode(255).Code, 255);
  list.Build(200, 100);
  EXPECT_EQ(list.Count(), 0u);
}

TEST(SymbolList, RebuildDiscardsDrawings) {
  TSymbolList list;
  list.Build(32, 40);
  list.ForCode(33).Dots[0][0] = 1;
  list.ForCode(40).Dots[10][7] = 1;
  list.Build(32, 40);
  for (int code = 32; code <= 40; ++code) EXPECT_TRUE(AllBlank(list.ForCode(code)));
}

TEST(SymbolList, CodeOutsideTheRangeIsRefused) {
  TSymbolList list;
  list.Build(100, 110);
  EXPECT_THROW(list.ForCode(99), std::out_of_range);
  EXPECT_THROW(list.ForCode(111), std::out_of_range);
}

}  // namespace

/*
 * Exercises a list of character drawings whose visible range of codes can be rebuilt again and
 * again. Build sets the range, ForCode hands out a record that the tests edit in place, and
 * Modified compares those edits with the state at the last MarkSaved. Drawings outlive a change of
 * range, so several tests rebuild one list in turn and depend on what the earlier steps left in
 * it. Clear drops them.
 */
#include <gtest/gtest.h>

#include "SymbolList.h"

namespace {

// Looks at the dots and nothing else: a record whose LeftToPrinter is set still counts as blank.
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
  // A first code above the last is no error; it gives an empty range.
  list.Build(200, 100);
  EXPECT_EQ(list.Count(), 0u);
}

TEST(SymbolList, RebuildKeepsTheDrawingsOfCodesInBothRanges) {
  TSymbolList list;
  list.Build(32, 40);
  list.ForCode(33).Dots[0][0] = 1;
  list.ForCode(40).Dots[10][7] = 1;
  list.Build(36, 50);
  // 36..50 holds 15 codes, both ends included, and 40 is the only one of them drawn before.
  ASSERT_EQ(list.Count(), 15u);
  EXPECT_EQ(list.ForCode(40).Dots[10][7], 1);
  for (int code = 36; code <= 50; ++code) {
    EXPECT_EQ(list.ForCode(code).Code, code);
    if (code != 40) {
      EXPECT_TRUE(AllBlank(list.ForCode(code))) << code;
    }
  }
  list.Build(30, 35);
  EXPECT_EQ(list.ForCode(33).Dots[0][0], 1) << "a drawing that left the range comes back";
  for (int code : {30, 31, 32, 34, 35}) EXPECT_TRUE(AllBlank(list.ForCode(code))) << code;
}

TEST(SymbolList, ModifiedComparesTheDotsWithTheLastSave) {
  TSymbolList list;
  list.Build(65, 70);
  EXPECT_FALSE(list.Modified()) << "blank characters are nothing to lose";
  list.ForCode(66).Dots[2][3] = 1;
  EXPECT_TRUE(list.Modified());
  list.MarkSaved();
  EXPECT_FALSE(list.Modified());

  list.ForCode(66).Dots[2][3] = 0;
  EXPECT_TRUE(list.Modified());
  list.ForCode(66).Dots[2][3] = 1;
  EXPECT_FALSE(list.Modified()) << "toggled back";

  list.Build(60, 75);
  EXPECT_FALSE(list.Modified()) << "a wider range loses nothing";
  // 66, the one drawing, falls out of the range here, yet the last save still holds it, so nothing
  // is lost until MarkSaved records a save of 67..75.
  list.Build(67, 75);
  EXPECT_FALSE(list.Modified()) << "the drawing left the range but is still in the file";
  list.MarkSaved();
  EXPECT_TRUE(list.Modified()) << "a file of 67..75 does not hold the drawing of 66";
  list.Build(65, 75);
  EXPECT_EQ(list.ForCode(66).Dots[2][3], 1) << "and it came back";
  list.MarkSaved();
  EXPECT_FALSE(list.Modified());
}

TEST(SymbolList, DrawingsOutsideTheRangeStayForTheSession) {
  TSymbolList list;
  list.Build(65, 66);
  list.ForCode(65).Dots[0][7] = 1;
  list.ForCode(66).Dots[1][6] = 1;
  list.Build(66, 66);
  EXPECT_EQ(list.Count(), 1u);
  EXPECT_EQ(list.DrawnOutsideRange(), std::vector<int>{65});
  list.Build(67, 70);
  EXPECT_EQ(list.DrawnOutsideRange(), (std::vector<int>{65, 66}));

  list.Build(65, 66);
  EXPECT_EQ(list.ForCode(65).Dots[0][7], 1);
  EXPECT_EQ(list.ForCode(66).Dots[1][6], 1);
  EXPECT_TRUE(list.DrawnOutsideRange().empty());

  // Records also returns what earlier ranges created: 67..70 are still there, blank, though the
  // range is now 65..66.
  std::vector<int> codes;
  for (const TESymbol& symbol : list.Records()) codes.push_back(symbol.Code);
  EXPECT_EQ(codes, (std::vector<int>{65, 66, 67, 68, 69, 70})) << "every record, in code order";

  list.Clear();
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_TRUE(list.Records().empty());
  EXPECT_FALSE(list.Modified());
  list.Build(65, 65);
  EXPECT_EQ(list.ForCode(65).Dots, TDots{}) << "another font starts blank";
}

TEST(SymbolList, LeavingACodeToThePrinterIsAChange) {
  TSymbolList list;
  list.Build(65, 70);
  EXPECT_FALSE(list.AnyLeftToPrinter());
  // No dot changes in this test, so Modified must weigh the flag as well as the dots.
  list.ForCode(67).LeftToPrinter = true;
  EXPECT_TRUE(list.AnyLeftToPrinter());
  EXPECT_TRUE(list.Modified()) << "a blank code left to the printer";
  list.MarkSaved();
  EXPECT_FALSE(list.Modified());
  list.ForCode(67).LeftToPrinter = false;
  EXPECT_TRUE(list.Modified()) << "drawn again";
  list.ForCode(67).LeftToPrinter = true;
  EXPECT_FALSE(list.Modified()) << "toggled back";
}

TEST(SymbolList, CodeOutsideTheRangeIsRefused) {
  TSymbolList list;
  list.Build(100, 110);
  EXPECT_THROW(list.ForCode(99), std::out_of_range);
  EXPECT_THROW(list.ForCode(111), std::out_of_range);
}

}  // namespace

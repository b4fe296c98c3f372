#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PrinterCodes.h"

// The text attributes that a program's printer codes leave on, and the codes
// that bring any of them back.

namespace {

// The printer codes of the bytes, applied in turn.
TTextAttributes After(const std::string& bytes, TTextAttributes attributes = {}) {
  struct TApply : TPrinterCodes::TSink {
    TTextAttributes* Attributes;
    void Text(std::string_view) override {}
    void Code(const TPrinterCode& code) override { Attributes->Apply(code); }
  } sink;
  sink.Attributes = &attributes;
  TPrinterCodes codes;
  codes.Split(bytes, sink);
  codes.Finish(sink);
  return attributes;
}

TEST(TextAttributes, FollowThePrinterCodesAndComeBackFromAnyState) {
  struct Case {
    const char* Name;
    std::string Bytes;
    TTextAttributes Want;
  };
  const auto with = [](auto change) {
    TTextAttributes a;
    change(a);
    return a;
  };
  const std::vector<Case> cases = {
      {"none", "", {}},
      {"bold, italics, double-strike",
       "\x1B"
       "E\x1B"
       "4\x1BG",
       with([](auto& a) { a.Bold = a.Italic = a.DoubleStrike = true; })},
      {"and off again",
       "\x1B"
       "E\x1B"
       "4\x1BG\x1B"
       "F\x1B"
       "5\x1BH",
       {}},
      {"underline as a digit and as a byte", "\x1B-1", with([](auto& a) { a.Underline = true; })},
      {"underline off as a byte", std::string("\x1B-1\x1B-\0", 6), {}},
      {"subscript", "\x1BS1", with([](auto& a) { a.Script = 1; })},
      {"superscript, then none", std::string("\x1BS\0\x1BT", 5), {}},
      {"condensed double width elite", "\x0F\x1BW1\x1BM",
       with([](auto& a) { a.Condensed = a.DoubleWidth = a.Elite = true; })},
      {"a line's double width", "\x0E", with([](auto& a) { a.LineDoubleWidth = true; })},
      {"a line's double width ended by ESC W 0 and by ESC !", "\x0E\x1BW0\x0E\x1B!\x01",
       with([](auto& a) { a.Elite = true; })},
      {"master select", "\x1B!\xFD", with([](auto& a) {
         a.Elite = a.Condensed = a.Bold = a.DoubleStrike = a.DoubleWidth = a.Italic = a.Underline =
             true;
       })},
      {"letter quality, one direction", "\x1Bx1\x1BU\x01", with([](auto& a) {
         a.Quality = 1;
         a.Unidirectional = true;
       })},
      {"codes that are no attribute",
       "\x1B"
       "3\x10\x1BJ\x05\x1B$\x01\x02",
       {}},
  };
  const TTextAttributes everything = After("\x1B!\xFF\x1BS1\x0E\x1BU1\x1Bx1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(After(c.Bytes), c.Want);
    // Whatever the printer had, the state's codes make it that state.
    // Whatever the printer had, the state's codes make it that state; a
    // quality of the panel's stays as it was.
    for (const TTextAttributes& before : {TTextAttributes{}, everything}) {
      TTextAttributes want = c.Want;
      if (want.Quality < 0) want.Quality = before.Quality;
      EXPECT_EQ(After(c.Want.Codes(), before), want);
    }
  }
  // The reset is the start's codes and 1/6-inch lines: the draft mode stays.
  TTextAttributes draft;
  draft.Quality = 0;
  EXPECT_EQ(After(TextAttributesReset(draft), everything), draft);
  EXPECT_TRUE(
      TextAttributesReset(draft).ends_with("\x1B"
                                           "2"));
}

}  // namespace

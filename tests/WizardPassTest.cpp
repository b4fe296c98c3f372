#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

#include "Dots.h"
#include "FontBytes.h"
#include "TempDir.h"
#include "WizardPass.h"

namespace {

// Pages that answer from a script and log what the pass asked of them.
class TScriptedPages : public TWizardPages {
 public:
  // A step answers one modal run; it may draw on the bound record first.
  struct Step {
    int Result;
    std::function<void(TESymbol&)> Draw = nullptr;
    int Target = 0;  // with mrGoTo
  };

  std::deque<Step> Script;
  std::deque<int> Answers;  // to "save the changes?"
  std::vector<std::string> Log;
  std::vector<std::string> Errors;
  TESymbol* Bound = nullptr;
  std::pair<int, int> Range;  // what SetRange was given

  void HideSetupPage() override { Log.push_back("hide"); }
  void ShowSetupPage() override { Log.push_back("show"); }
  void CloseSetupPage() override { Log.push_back("close"); }
  void SetCodeCaption(const std::string& caption) override { Caption = caption; }
  void SetCurrSymbol(TESymbol& symbol) override { Bound = &symbol; }
  void SetRange(const TSymbolList& symbols) override {
    Range = {symbols.FirstCode(), symbols.LastCode()};
  }
  int ShowSymbolPage() override {
    Log.push_back("symbol " + std::to_string(Bound->Code));
    EXPECT_EQ(Caption, CodeCaption(Bound->Code));
    return Next(*Bound);
  }
  int RequestedCode() override { return Target; }
  int ShowFinalPage() override {
    Log.push_back("final");
    return Next(*Bound);
  }
  int AskSaveChanges(const std::string& fileName, const std::vector<int>& outsideRange) override {
    std::string entry = "ask " + std::filesystem::path(fileName).filename().string();
    for (int code : outsideRange) entry += " " + std::to_string(code);
    Log.push_back(entry);
    if (Answers.empty()) {
      ADD_FAILURE() << "unexpected question";
      return mrNo;  // ends the pass rather than looping
    }
    const int answer = Answers.front();
    Answers.pop_front();
    return answer;
  }
  void ShowError(const std::string& message) override {
    Log.push_back("error");
    Errors.push_back(message);
  }

 private:
  int Next(TESymbol& symbol) {
    if (Script.empty()) {
      ADD_FAILURE() << "script ran out";
      return mrCancel;
    }
    Step step = Script.front();
    Script.pop_front();
    Target = step.Target;
    if (step.Draw) step.Draw(symbol);
    return step.Result;
  }
  std::string Caption;
  int Target = 0;
};

class WizardPassTest : public ::testing::Test {
 protected:
  TPassInputs Inputs(int first, int last) {
    TPassInputs in;
    in.FileName = FileName;
    in.FirstCode = first;
    in.LastCode = last;
    return in;
  }
  void Run(int first, int last) { RunWizardPass(Pages, Symbols, Inputs(first, last)); }

  TTempDir Dir;
  std::string FileName = Dir / "MyFont.fnt";
  TScriptedPages Pages;
  TSymbolList Symbols;
};

auto SetDot(int col, int row) {
  return [=](TESymbol& s) { s.Dots[col - 1][row - 1] = 1; };
}

using Log = std::vector<std::string>;

TEST_F(WizardPassTest, OneCodeRangeNextWritesTheFileAndFinishEnds) {
  Pages.Script = {{mrYes}, {mrOk}};
  Run(255, 255);
  EXPECT_EQ(Pages.Log, (Log{"hide", "symbol 255", "final", "close"}));
  EXPECT_EQ(ReadFileBytes(FileName).size(), FontFileSize(1));
}

TEST_F(WizardPassTest, BackOnTheFirstCodeReturnsToTheSetupPage) {
  Pages.Script = {{mrNo}};
  Run(255, 255);
  EXPECT_EQ(Pages.Log, (Log{"hide", "symbol 255", "show"}));
  EXPECT_FALSE(std::filesystem::exists(FileName));

  Pages.Log.clear();
  Pages.Script = {{mrYes, SetDot(1, 1)}, {mrNo}, {mrNo}};
  Run(100, 101);
  EXPECT_EQ(Pages.Log, (Log{"hide", "symbol 100", "symbol 101", "symbol 100", "show"}));
  EXPECT_EQ(Symbols.ForCode(100).Dots[0][0], 1) << "drawings survive going back";

  // A new pass keeps what was drawn.
  Pages.Log.clear();
  Pages.Script = {{mrYes}, {mrYes}, {mrOk}};
  Run(100, 101);
  EXPECT_EQ(Symbols.ForCode(100).Dots[0][0], 1);
  EXPECT_EQ(ReadFileBytes(FileName).substr(FirstDefinition + 1, 1), Bytes({0x01}));
}

TEST_F(WizardPassTest, ExitOrCloseOnAnyDrawingPageEndsWithoutAFile) {
  for (int result : {mrCancel, mrOk, mrNone}) {
    Pages.Log.clear();
    Pages.Script = {{mrYes}, {result}};
    Run(50, 52);
    EXPECT_EQ(Pages.Log, (Log{"hide", "symbol 50", "symbol 51", "close"})) << result;
  }
  EXPECT_FALSE(std::filesystem::exists(FileName));
}

TEST_F(WizardPassTest, LeavingWithUnsavedDotsAsksFirst) {
  struct Case {
    const char* Name;
    int Answer;
    bool Written;
  };
  for (const Case& c : {Case{"drop", mrNo, false}, Case{"save", mrYes, true}}) {
    std::filesystem::remove(FileName);
    Symbols = TSymbolList();
    Pages.Log.clear();
    Pages.Script = {{mrYes, SetDot(1, 1)}, {mrCancel}};
    Pages.Answers = {c.Answer};
    Run(50, 52);
    EXPECT_EQ(Pages.Log, (Log{"hide", "symbol 50", "symbol 51", "ask MyFont.fnt", "close"}))
        << c.Name;
    EXPECT_EQ(std::filesystem::exists(FileName), c.Written) << c.Name;
  }
  EXPECT_EQ(ReadFileBytes(FileName).size(), FontFileSize(3));

  // "Cancel" stays on the character; once saved, leaving asks nothing.
  Symbols = TSymbolList();
  Pages.Log.clear();
  Pages.Script = {{mrCancel, SetDot(2, 2)}, {mrYes}, {mrYes}, {mrYes}, {mrNo}, {mrCancel}};
  Pages.Answers = {mrCancel};
  Run(50, 52);
  EXPECT_EQ(Pages.Log, (Log{"hide", "symbol 50", "ask MyFont.fnt", "symbol 50", "symbol 51",
                            "symbol 52", "final", "symbol 52", "close"}));
}

// A directory in the file's place makes the save fail; it appears after the
// check that a pass starts with.
auto SetDotAndTake(const std::string& fileName, int col, int row) {
  return [=](TESymbol& s) {
    std::filesystem::create_directory(fileName);
    SetDot(col, row)(s);
  };
}

TEST_F(WizardPassTest, BackFromTheFinalPageShowsTheLastCodeAndNextRewrites) {
  Pages.Script = {{mrYes, SetDot(1, 8)}, {mrYes}, {mrNo}, {mrYes, SetDot(11, 1)}, {mrCancel}};
  Run(65, 66);
  EXPECT_EQ(Pages.Log,
            (Log{"hide", "symbol 65", "symbol 66", "final", "symbol 66", "final", "close"}));
  const std::string file = ReadFileBytes(FileName);
  ASSERT_EQ(file.size(), FontFileSize(2));
  EXPECT_EQ(file.substr(FirstDefinition, 12), Bytes({0x04, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(file.substr(FirstDefinition + 12, 12),
            Bytes({0xEB, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01}));
}

// A folder in the file's place makes every save fail: the error is shown, the
// page stays on its character, the drawings stay unsaved and the folder as it was.
TEST_F(WizardPassTest, ASaveThatFailsStays) {
  struct Case {
    const char* Name;
    int Last;
    std::deque<TScriptedPages::Step> Script;
    std::deque<int> Answers;
    Log Expected;
    std::map<int, TDots> Drawings;
  };
  FileName = Dir / "taken";
  const Case cases[] = {
      {"Next on the last code",
       71,
       {{mrYes, SetDotAndTake(FileName, 2, 2)}, {mrYes, SetDot(3, 3)}, {mrNo}, {mrCancel}},
       {mrNo},
       {"hide", "symbol 70", "symbol 71", "error", "symbol 71", "symbol 70", "ask taken", "close"},
       {{70, Dots({{2, 2}})}, {71, Dots({{3, 3}})}}},
      {"saving on the way out",
       70,
       {{mrCancel, SetDotAndTake(FileName, 2, 2)}, {mrCancel}},
       {mrYes, mrNo},
       {"hide", "symbol 70", "ask taken", "error", "symbol 70", "ask taken", "close"},
       {{70, Dots({{2, 2}})}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Symbols = TSymbolList();
    Pages.Log.clear();
    Pages.Errors.clear();
    Pages.Script = c.Script;
    Pages.Answers = c.Answers;
    Run(70, c.Last);
    EXPECT_EQ(Pages.Log, c.Expected);
    ASSERT_EQ(Pages.Errors.size(), 1u);
    EXPECT_NE(Pages.Errors[0].find(FileName), std::string::npos);
    for (const auto& [code, dots] : c.Drawings) EXPECT_EQ(Symbols.ForCode(code).Dots, dots) << code;
    EXPECT_TRUE(Symbols.Modified());
    EXPECT_TRUE(std::filesystem::is_directory(FileName));
    EXPECT_TRUE(std::filesystem::is_empty(FileName));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.Path), {}), 1);
    std::filesystem::remove(FileName);
  }
}

TEST_F(WizardPassTest, NarrowingTheRangeKeepsTheDrawingsOutsideItAndLeavingNamesThem) {
  Pages.Script = {{mrYes, SetDot(1, 8)}, {mrNo, SetDot(2, 7)}, {mrNo}};
  Run(65, 66);

  // The file holds 66 alone; finishing asks about 65, "Отмена" stays on the final page.
  Pages.Log.clear();
  Pages.Script = {{mrYes}, {mrOk}, {mrOk}};
  Pages.Answers = {mrCancel, mrNo};
  Run(66, 66);
  EXPECT_EQ(Pages.Log, (Log{"hide", "symbol 66", "final", "ask MyFont.fnt 65", "final",
                            "ask MyFont.fnt 65", "close"}));
  EXPECT_EQ(ReadFileBytes(FileName).size(), 16u + 2 + 12);

  Pages.Log.clear();
  Pages.Script = {{mrNo}};
  Run(65, 66);
  EXPECT_EQ(Symbols.ForCode(65).Dots[0][7], 1) << "the drawing came back with its code";
  EXPECT_EQ(Symbols.ForCode(66).Dots[1][6], 1);

  // Saving the wider range takes every drawing: nothing is left to ask.
  Pages.Log.clear();
  Pages.Script = {{mrYes}, {mrYes}, {mrOk}};
  Run(65, 66);
  EXPECT_EQ(Pages.Log, (Log{"hide", "symbol 65", "symbol 66", "final", "close"}));
}

TEST_F(WizardPassTest, GoingToACodeGoesOnFromThere) {
  struct Case {
    const char* Name;
    std::deque<TScriptedPages::Step> Script;
    Log Expected;
  };
  const Case cases[] = {
      {"forward, then back and next step by one",
       {{mrGoTo, nullptr, 52}, {mrNo}, {mrYes}, {mrCancel}},
       {"hide", "symbol 50", "symbol 52", "symbol 51", "symbol 52", "close"}},
      {"to the last code, whose next saves",
       {{mrGoTo, nullptr, 53}, {mrYes}, {mrOk}},
       {"hide", "symbol 50", "symbol 53", "final", "close"}},
      {"back to the first, whose back leaves the pass",
       {{mrYes}, {mrYes}, {mrGoTo, nullptr, 50}, {mrNo}},
       {"hide", "symbol 50", "symbol 51", "symbol 52", "symbol 50", "show"}},
      {"outside the range or the same code stays",
       {{mrGoTo, nullptr, 49}, {mrGoTo, nullptr, 54}, {mrGoTo, nullptr, 50}, {mrCancel}},
       {"hide", "symbol 50", "symbol 50", "symbol 50", "symbol 50", "close"}},
  };
  for (const Case& c : cases) {
    Pages.Log.clear();
    Pages.Script = c.Script;
    Run(50, 53);
    EXPECT_EQ(Pages.Log, c.Expected) << c.Name;
    EXPECT_EQ(Pages.Range, std::pair(50, 53)) << c.Name;
  }
}

TEST_F(WizardPassTest, AFileThatCannotBeSavedIsRefusedBeforeAnyDrawingPage) {
  for (const std::string& name :
       {(Dir.Path / "missing" / "MyFont.fnt").string(), Dir.Path.string()}) {
    Pages.Log.clear();
    Pages.Errors.clear();
    FileName = name;
    Run(50, 53);
    EXPECT_EQ(Pages.Log, (Log{"error"})) << name;
    ASSERT_EQ(Pages.Errors.size(), 1u);
    EXPECT_EQ(Pages.Errors[0].rfind("Не удалось сохранить файл шрифта \"" + name + "\": ", 0), 0u)
        << Pages.Errors[0];
  }
  EXPECT_FALSE(std::filesystem::exists(Dir / "missing"));
}

TEST(CodeCaption, TextAndCp866Characters) {
  EXPECT_EQ(CodeCaption(128), "Код: 128 \r\n\r\nСимвол: А \r\n(CP866)");
  struct Case {
    int Code;
    const char* Character;
  };
  // Codes without a visible glyph show a stand-in.
  for (const Case& c : {Case{0x80, "А"}, Case{0xE0, "р"}, Case{0xF0, "Ё"}, Case{0xC0, "└"},
                        Case{0xB0, "░"}, Case{0xF6, "Ў"}, Case{65, "A"}, Case{32, "пробел"},
                        Case{127, "⌂"}, Case{255, "неразрывный пробел"}}) {
    EXPECT_EQ(CodeCaption(c.Code),
              "Код: " + std::to_string(c.Code) + " \r\n\r\nСимвол: " + c.Character + " \r\n(CP866)")
        << c.Code;
  }
}

}  // namespace

/*
 * Drives the wizard's page logic without a window and checks the page after each call, the
 * questions asked and the file written. A test writes its calls as a line of words; Run carries
 * them out on the pass and returns the pages, while the scripted host gives the answers and logs
 * what the pass asked. The pass and the tests share one document, so a range or a drawing changed
 * in it is seen by the pass. The first tests cover moving and saving, the later ones failed saves
 * and changed ranges, and the last two check the neighbours and the caption of a code.
 */
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "Dots.h"
#include "FillRange.h"
#include "FontBytes.h"
#include "FontFiles.h"
#include "ScriptedAnswers.h"
#include "TempDir.h"
#include "WizardPass.h"

namespace {

using Log = std::vector<std::string>;

// A window that answers "save the changes?" from a list and logs what the pass asked.
class TScriptedHost : public TPassHost {
 public:
  // Must be filled before the calls that lead to a question; the answers are used in order.
  std::deque<int> Answers;
  // Errors, questions and saves in one list, so that a test also checks their order.
  Log Asked;
  std::vector<std::string> Errors;

  void ShowError(const std::string& message) override {
    Asked.push_back("error");
    Errors.push_back(message);
  }
  int AskSaveChanges(const std::string& fileName, const std::vector<int>& outsideRange) override {
    // Only the name is logged, as the folder is a temporary one. Codes outside the range follow
    // it: "ask MyFont.fnt 65" means that the file would lack the drawing of 65.
    std::string entry = "ask " + std::filesystem::path(fileName).filename().string();
    for (int code : outsideRange) entry += " " + std::to_string(code);
    Asked.push_back(entry);
    return NextAnswer<int>(Answers, mrCancel);
  }
  void FontSaved(const std::string&) override { Asked.push_back("saved"); }
};

class WizardPassTest : public ::testing::Test {
 protected:
  // Runs a line of the window's calls, words separated by blanks: start,
  // next, back, exit, save, goto:CODE, dot:COL:ROW (a dot drawn on the
  // current code), take (a folder takes the file's place, so that saving fails).
  // Returns the page and code after each call, as "setup", "symbol 65",
  // "final" or "ended".
  Log Run(const std::string& calls) {
    Log shown;
    std::istringstream words(calls);
    for (std::string word; words >> word;) {
      if (word == "start") {
        Pass->Start();
      } else if (word == "next") {
        Pass->Next();
      } else if (word == "back") {
        Pass->Back();
      } else if (word == "exit") {
        Pass->Exit();
      } else if (word == "save") {
        Pass->Save();
      } else if (word.starts_with("goto:")) {
        Pass->GoTo(std::stoi(word.substr(5)));
      } else if (word.starts_with("dot:")) {
        const auto colon = word.find(':', 4);
        const int col = std::stoi(word.substr(4, colon - 4));
        const int row = std::stoi(word.substr(colon + 1));
        // Columns and rows count from 1 in the words and from 0 in the array, so dot:2:7 sets
        // Dots[1][6]. The dot goes straight into the document and does not pass through the
        // wizard.
        Document.Symbols().ForCode(Pass->Code()).Dots[col - 1][row - 1] = 1;
        // No call of the pass was made, so no page is added; the same holds for take. The expected
        // lists are therefore shorter than the lines of words that use them.
        continue;
      } else if (word == "take") {
        // Has to come after start, because start already refuses a file name that is a folder.
        std::filesystem::create_directory(Document.FileName());
        continue;
      } else {
        ADD_FAILURE() << "no call " << word;
      }
      shown.push_back(Shown());
    }
    return shown;
  }

  std::string Shown() const {
    switch (Pass->Page()) {
      case TWizardPage::Setup:
        return "setup";
      case TWizardPage::Symbol:
        return "symbol " + std::to_string(Pass->Code());
      case TWizardPage::Final:
        return "final";
      case TWizardPage::Ended:
        return "ended";
    }
    return "?";
  }

  // Every test starts with an empty font of codes 50 to 52 and a pass on its setup page.
  WizardPassTest() { NewFont(); }

  void Range(int first, int last) { Document.SetRange(first, last); }
  const std::string& FileName() const { return Document.FileName(); }

  // A new font and a pass over it, the file in the test's folder.
  void NewFont(const std::string& name = "MyFont.fnt") {
    // A new document drops the drawings, the range and the unsaved state of the case before.
    Document = TFontDocument();
    Document.SetFileName(Dir / name);
    Range(50, 52);
    NewPass();
  }
  // Destroys the old pass and puts a new one, back on the setup page, over the same document, so
  // the drawings stay.
  void NewPass() { Pass.emplace(Host, Document); }

  // Members are destroyed from the last to the first: the pass goes before the host and the
  // document it was built on.
  TTempDir Dir;
  TScriptedHost Host;
  TFontDocument Document;
  std::optional<TWizardPass> Pass;
};

TEST_F(WizardPassTest, KeysAndButtonsMoveThroughThePages) {
  // Shown has one entry for each call, and Written tells whether the file exists at the end.
  struct Case {
    const char* Name;
    int First, Last;
    std::string Calls;
    Log Shown;
    bool Written;
  };
  // With one code, start shows it, next is already past the last code and writes the file, and
  // exit ends without a question. Leaving from a drawing page writes nothing, as no dot was drawn.
  // In the last case next, back and goto do nothing on the setup page, goto to the same code stays
  // there, and next and start do nothing on the final page.
  const Case cases[] = {
      {"one code: Next writes, Finish ends",
       255,
       255,
       "start next exit",
       {"symbol 255", "final", "ended"},
       true},
      {"Back on the first code is the setup page",
       255,
       255,
       "start back",
       {"symbol 255", "setup"},
       false},
      {"Next and Back step by one",
       50,
       52,
       "start next next back back back",
       {"symbol 50", "symbol 51", "symbol 52", "symbol 51", "symbol 50", "setup"},
       false},
      {"Exit on a drawing page ends without a file",
       50,
       52,
       "start next exit",
       {"symbol 50", "symbol 51", "ended"},
       false},
      {"Exit on the setup page ends", 50, 52, "exit", {"ended"}, false},
      {"Back from the final page is the last code",
       65,
       66,
       "start next next back next exit",
       {"symbol 65", "symbol 66", "final", "symbol 66", "final", "ended"},
       true},
      {"a jump forward, then Back and Next step by one",
       50,
       53,
       "start goto:52 back next exit",
       {"symbol 50", "symbol 52", "symbol 51", "symbol 52", "ended"},
       false},
      {"a jump to the last code, whose Next saves",
       50,
       53,
       "start goto:53 next",
       {"symbol 50", "symbol 53", "final"},
       true},
      {"a jump to the first code, whose Back leaves the pass",
       50,
       53,
       "start next next goto:50 back",
       {"symbol 50", "symbol 51", "symbol 52", "symbol 50", "setup"},
       false},
      {"a jump outside the range, or to the same code, stays",
       50,
       53,
       "start goto:49 goto:54 goto:50 exit",
       {"symbol 50", "symbol 50", "symbol 50", "symbol 50", "ended"},
       false},
      {"keys of other pages do nothing",
       50,
       50,
       "next back goto:50 start goto:50 next next start",
       {"setup", "setup", "setup", "symbol 50", "symbol 50", "final", "final", "final"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A file left by the case before would make Written true for the wrong reason.
    std::filesystem::remove(Dir / "MyFont.fnt");
    NewFont();
    // Set after the pass was made, so start has to read the range from the document at that
    // moment.
    Range(c.First, c.Last);
    EXPECT_EQ(Run(c.Calls), c.Shown);
    EXPECT_EQ(std::filesystem::exists(FileName()), c.Written);
    EXPECT_TRUE(Host.Errors.empty());
  }
  // The last pass wrote one code.
  EXPECT_EQ(ReadFileBytes(FileName()).size(), FontFileSize(1));
}

// Drawings belong to the document and not to the pass, so going back to the setup page loses
// nothing and the next round writes them.
TEST_F(WizardPassTest, DrawingsSurviveGoingBackAndANewPassWritesThem) {
  Range(100, 101);
  EXPECT_EQ(Run("start dot:1:1 next back back"),
            (Log{"symbol 100", "symbol 101", "symbol 100", "setup"}));
  EXPECT_EQ(Document.Symbols().ForCode(100).Dots[0][0], 1);
  EXPECT_EQ(Run("start next next"), (Log{"symbol 100", "symbol 101", "final"}));
  // The byte after the start of the first definition is its first column, where a dot in row 1 is
  // the value 0x01.
  EXPECT_EQ(ReadFileBytes(FileName()).substr(FirstDefinition + 1, 1), Bytes({0x01}));
  // One entry only: going back to the setup page neither asks nor saves.
  EXPECT_EQ(Host.Asked, (Log{"saved"}));
}

TEST_F(WizardPassTest, LeavingWithUnsavedDotsAsksAndDoesWhatTheAnswerSays) {
  struct Case {
    const char* Name;
    std::string Calls;
    std::deque<int> Answers;
    Log Shown;
    Log Asked;
    bool Written;
  };
  // In the last case the answer to exit is Cancel, so the page stays on 50. Three times next then
  // leads past 52 and saves, and the exit after going back asks nothing, because no dot was drawn
  // since.
  const Case cases[] = {
      {"Нет drops them",
       "start dot:1:1 next exit",
       {mrNo},
       {"symbol 50", "symbol 51", "ended"},
       {"ask MyFont.fnt"},
       false},
      {"Да saves them",
       "start dot:1:1 next exit",
       {mrYes},
       {"symbol 50", "symbol 51", "ended"},
       {"ask MyFont.fnt", "saved"},
       true},
      {"the setup page asks too",
       "start dot:1:1 back exit",
       {mrNo},
       {"symbol 50", "setup", "ended"},
       {"ask MyFont.fnt"},
       false},
      {"Отмена stays on the character",
       "start dot:2:2 exit next next next back exit",
       {mrCancel},
       {"symbol 50", "symbol 50", "symbol 51", "symbol 52", "final", "symbol 52", "ended"},
       {"ask MyFont.fnt", "saved"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The host lives through all cases, so its log is emptied for each.
    Host.Asked.clear();
    std::filesystem::remove(Dir / "MyFont.fnt");
    NewFont();
    Host.Answers = c.Answers;
    EXPECT_EQ(Run(c.Calls), c.Shown);
    EXPECT_EQ(Host.Asked, c.Asked);
    EXPECT_EQ(std::filesystem::exists(FileName()), c.Written);
  }
  // Only one dot was drawn, yet the file holds all three codes of the range.
  EXPECT_EQ(ReadFileBytes(FileName()).size(), FontFileSize(3));
}

// A folder in the file's place makes every save fail: the error is shown, the
// page stays on its character, the drawings stay unsaved and the folder as it was.
TEST_F(WizardPassTest, ASaveThatFailsStays) {
  struct Case {
    const char* Name;
    // The range starts at 70 in both cases.
    int Last;
    std::string Calls;
    std::deque<int> Answers;
    Log Shown;
    Log Asked;
    std::map<int, TDots> Drawings;
  };
  // In the first case next on 71 and save both fail and stay on 71, back still works, and the
  // answer No ends the pass. In the second the answer Yes leads to a save that fails, so the pass
  // does not end; the second exit asks again, and No lets it go.
  const Case cases[] = {
      {"Next on the last code",
       71,
       "start dot:2:2 take next dot:3:3 next save back exit",
       {mrNo},
       {"symbol 70", "symbol 71", "symbol 71", "symbol 71", "symbol 70", "ended"},
       {"error", "error", "ask taken"},
       {{70, Dots({{2, 2}})}, {71, Dots({{3, 3}})}}},
      {"saving on the way out",
       70,
       "start dot:2:2 take exit exit",
       {mrYes, mrNo},
       {"symbol 70", "symbol 70", "ended"},
       {"ask taken", "error", "ask taken"},
       {{70, Dots({{2, 2}})}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Host.Asked.clear();
    Host.Errors.clear();
    NewFont("taken");
    Host.Answers = c.Answers;
    Range(70, c.Last);
    EXPECT_EQ(Run(c.Calls), c.Shown);
    EXPECT_EQ(Host.Asked, c.Asked);
    ASSERT_FALSE(Host.Errors.empty());
    // The message has to name the file that could not be written.
    EXPECT_NE(Host.Errors[0].find(FileName()), std::string::npos);
    for (const auto& [code, dots] : c.Drawings) {
      EXPECT_EQ(Document.Symbols().ForCode(code).Dots, dots) << code;
    }
    // Holds even after the answer No, which ends the pass but does not mark the drawings as saved.
    EXPECT_TRUE(Document.Modified());
    EXPECT_TRUE(std::filesystem::is_empty(FileName()));
    // The folder is the only entry, so the failed save left no partly written file beside it. The
    // empty braces are the end iterator.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.Path), {}), 1);
    // Otherwise the next case would find a folder under its file name and be refused at start.
    std::filesystem::remove(FileName());
  }
}

// A drawing outside the range is kept in the document but is not in the file, so it counts as
// unsaved and the question names its code.
TEST_F(WizardPassTest, NarrowingTheRangeKeepsTheDrawingsOutsideItAndLeavingNamesThem) {
  Range(65, 66);
  Run("start dot:1:8 next dot:2:7 back back");

  // The file holds 66 alone; finishing asks about 65, "Отмена" stays on the final page.
  Range(66, 66);
  Host.Answers = {mrCancel, mrNo};
  // Next writes 66 and shows the final page. The first exit is cancelled and stays there, the
  // second is answered with No and ends the pass.
  EXPECT_EQ(Run("start next exit exit"), (Log{"symbol 66", "final", "final", "ended"}));
  EXPECT_EQ(Host.Asked, (Log{"saved", "ask MyFont.fnt 65", "ask MyFont.fnt 65"}));
  EXPECT_EQ(ReadFileBytes(FileName()).size(), FontFileSize(1));

  // The pass before has ended, so the wider range needs a new one.
  NewPass();
  Range(65, 66);
  Host.Asked.clear();
  Run("start");
  EXPECT_EQ(Document.Symbols().ForCode(65).Dots[0][7], 1) << "the drawing came back with its code";
  EXPECT_EQ(Document.Symbols().ForCode(66).Dots[1][6], 1);
  // Saving the wider range takes every drawing: nothing is left to ask.
  EXPECT_EQ(Run("next next exit"), (Log{"symbol 66", "final", "ended"}));
  EXPECT_EQ(Host.Asked, (Log{"saved"}));
}

// The setup page writes its range into the document; whatever reads the
// font next reads that range from there: the fill, the recovery copy, a
// save on the way out and the next pass's file alike.
TEST_F(WizardPassTest, TheRangeChangedOnTheSetupPageIsTheOneEverythingTakes) {
  Range(65, 66);
  Run("start dot:1:8 next dot:2:7 back back");
  EXPECT_EQ(RecoveryCopyOf(Document, *Pass).ShownCode, 0) << "no code on the setup page";
  Range(65, 67);

  // The fill draws the range as the document has it.
  FillRange(Document.Symbols(), Document.FirstCode(), Document.LastCode(),
            {std::nullopt, std::nullopt, Dots({{6, 4}})}, TFillChoice{});
  // The list's entries go to the codes in order: 65, 66 and then 67, which gets the third.
  EXPECT_EQ(Document.Symbols().ForCode(67).Dots, Dots({{6, 4}}));
  // The recovery copy holds the range and every drawing of it.
  const TRecoveryCopy copy = RecoveryCopyOf(Document, *Pass);
  EXPECT_EQ(copy.FileName, FileName());
  EXPECT_EQ(std::pair(copy.FirstCode, copy.LastCode), std::pair(65, 67));
  // 67 is included although no pass has shown it yet.
  ASSERT_EQ(copy.Symbols.size(), 3u);
  EXPECT_EQ(copy.Symbols[2].Dots, Dots({{6, 4}}));

  // "Да" on the way out saves the range the page shows, not the last pass's.
  Host.Answers = {mrYes};
  EXPECT_EQ(Run("exit"), (Log{"ended"}));
  EXPECT_EQ(Host.Asked, (Log{"ask MyFont.fnt", "saved"}));
  const std::string bytes = ReadFileBytes(FileName());
  EXPECT_EQ(bytes.size(), FontFileSize(3));
  // The two bytes after the header are the first and the last code.
  EXPECT_EQ(bytes.substr(HeaderBytes().size(), 2), Bytes({65, 67}));
  EXPECT_FALSE(Document.Modified());

  // A pass on a narrower range, started at the code on screen, writes that range.
  NewPass();
  Range(66, 67);
  // Starts at a given code instead of the range's first. 67 is also the last, so a single next
  // writes the file.
  Pass->Start(67);
  EXPECT_EQ(Pass->Code(), 67);
  EXPECT_EQ(RecoveryCopyOf(Document, *Pass).ShownCode, 67);
  Run("next");
  EXPECT_EQ(ReadFileBytes(FileName()).substr(HeaderBytes().size(), 2), Bytes({66, 67}));
}

// A range whose first code is above its last is no font: no pass starts on
// it, and saving it says why instead of writing a file without codes.
TEST_F(WizardPassTest, ARangeOutOfOrderIsNeitherDrawnNorSaved) {
  Range(65, 65);
  // The dot leaves something unsaved, so that exit has to ask.
  Run("start dot:1:1 back");
  Range(70, 60);
  EXPECT_EQ(Document.RangeError(), "Код первого символа больше кода последнего.");
  EXPECT_EQ(Run("start"), (Log{"setup"}));
  Host.Answers = {mrYes, mrNo};
  // Yes leads to a save that is refused, so the pass stays on the setup page; No then ends it.
  EXPECT_EQ(Run("exit exit"), (Log{"setup", "ended"}));
  // Two errors: one from start, one from the save on the way out.
  EXPECT_EQ(Host.Errors,
            (std::vector<std::string>(2, "Код первого символа больше кода последнего.")));
  EXPECT_FALSE(std::filesystem::exists(FileName()));
}

// Saving in the middle of a pass writes the whole range, codes not yet shown included, and does
// not move the page.
TEST_F(WizardPassTest, CtrlSSavesTheRangeAndStays) {
  Range(65, 67);
  EXPECT_EQ(Run("start dot:1:8 save next exit"),
            (Log{"symbol 65", "symbol 65", "symbol 66", "ended"}));
  EXPECT_EQ(Host.Asked, (Log{"saved"})) << "nothing was left to ask";
  EXPECT_EQ(ReadFileBytes(FileName()).size(), FontFileSize(3));
}

// One name lies in a folder that does not exist, the other is itself a folder. The error comes at
// start, before the user has drawn anything that could not be kept.
TEST_F(WizardPassTest, AFileThatCannotBeSavedIsRefusedBeforeAnyDrawingPage) {
  for (const std::string& name :
       {(Dir.Path / "missing" / "MyFont.fnt").string(), Dir.Path.string()}) {
    Host.Asked.clear();
    Host.Errors.clear();
    Document.SetFileName(name);
    EXPECT_EQ(Run("start"), (Log{"setup"})) << name;
    ASSERT_EQ(Host.Errors.size(), 1u);
    // Finding the text at position 0 means that the message starts with it. The system's reason
    // follows and is not compared, as its wording differs between systems.
    EXPECT_EQ(Host.Errors[0].rfind("Не удалось сохранить файл шрифта «" + name + "»: ", 0), 0u)
        << Host.Errors[0];
  }
  // Trying the name must not create the folder it lacks.
  EXPECT_FALSE(std::filesystem::exists(Dir / "missing"));
}

// At the ends of the range the lists get shorter and are not filled up from the other side: 61 has
// only 60 before it, and 70 has nothing after it. Both lists are in rising order.
TEST(NeighbourSymbols, TwoOnEachSideWithinTheRange) {
  TSymbolList symbols;
  symbols.Build(60, 70);
  const auto codes = [](const std::vector<TESymbol>& list) {
    std::vector<int> found;
    for (const TESymbol& s : list) found.push_back(s.Code);
    return found;
  };
  for (const auto& [code, before, after] :
       {std::tuple{65, std::vector{63, 64}, std::vector{66, 67}},
        std::tuple{60, std::vector<int>{}, std::vector{61, 62}},
        std::tuple{61, std::vector{60}, std::vector{62, 63}},
        std::tuple{70, std::vector{68, 69}, std::vector<int>{}}}) {
    const auto [b, a] = NeighbourSymbols(symbols, code);
    EXPECT_EQ(codes(b), before) << code;
    EXPECT_EQ(codes(a), after) << code;
  }
}

// The caption takes the character from the code page it is given. The space and the no-break space
// would be invisible, so they are shown as words.
TEST(CodeCaption, TextAndCp866Characters) {
  EXPECT_EQ(CodeCaption(128, Cp866()), "Код: 128 \r\n\r\nСимвол: А \r\n(CP866)");
  struct Case {
    int Code;
    const char* Character;
  };
  // Codes without a visible glyph show a stand-in.
  for (const Case& c : {Case{0x80, "А"}, Case{0xE0, "р"}, Case{0xF0, "Ё"}, Case{0xC0, "└"},
                        Case{0xB0, "░"}, Case{0xF6, "Ў"}, Case{65, "A"}, Case{32, "пробел"},
                        Case{127, "⌂"}, Case{255, "неразрывный пробел"}}) {
    EXPECT_EQ(CodeCaption(c.Code, Cp866()),
              "Код: " + std::to_string(c.Code) + " \r\n\r\nСимвол: " + c.Character + " \r\n(CP866)")
        << c.Code;
  }
}

}  // namespace

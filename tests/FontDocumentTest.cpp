/*
 * Checks the font document by itself, then the rules for opening, reusing and remembering font
 * files around it. The document tests follow a range, its drawings and the Modified flag through
 * saving, opening and restoring. The file tests share a fixture in which TFontFiles works on one
 * document and puts its questions to a scripted window, which answers from queues and logs what
 * was asked. A test sets the answers first, makes the call, then compares the log, the document
 * and the disk.
 */
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <optional>

#include "Dots.h"
#include "FontBytes.h"
#include "FontDocument.h"
#include "FontFiles.h"
#include "ScriptedAnswers.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;

TEST(FontDocument, ANewFontIsTheSetupPagesDefaults) {
  const TFontDocument document;
  EXPECT_EQ(document.FileName(), "MyFont.fnt");
  EXPECT_EQ(std::pair(document.FirstCode(), document.LastCode()), std::pair(128, 255));
  EXPECT_EQ(document.Options(), HeaderOptions{});
  EXPECT_EQ(document.OriginFile(), "") << "from no file";
  EXPECT_FALSE(document.Modified());
  // Every code of the range counts as content, drawn or not: 128 to 255 gives 128 symbols.
  EXPECT_EQ(document.Content().Symbols.size(), 128u);
}

TEST(FontDocument, TheRangeStaysWithinTheCodesAndKeepsTheDrawingsItLeavesOut) {
  TFontDocument document;
  // Values outside the limits are moved to the nearest one, not refused. A reversed range, further
  // down, is kept as given and reported by RangeError instead.
  document.SetRange(10, 300);
  EXPECT_EQ(std::pair(document.FirstCode(), document.LastCode()), std::pair(MinCode, MaxCode));
  document.Symbols().ForCode(40).Dots = Dots({{1, 1}});
  document.Symbols().ForCode(41).LeftToPrinter = true;
  document.SetRange(100, 101);
  EXPECT_EQ(document.RangeError(), "");
  // Outside the range only what a wider one brings back: the drawing and the printer's code.
  std::vector<int> codes;
  for (const TESymbol& symbol : document.Content().Symbols) codes.push_back(symbol.Code);
  // 100 and 101 are there because they are in the range, though blank; 40 has a dot and 41 is left
  // to the printer. Other codes outside the range are dropped.
  EXPECT_EQ(codes, (std::vector<int>{40, 41, 100, 101}));
  document.SetRange(101, 100);
  EXPECT_EQ(document.RangeError(), "Код первого символа больше кода последнего.");
  // With the first code above the last the range is empty, and Save throws rather than write a
  // file without characters.
  EXPECT_EQ(document.Symbols().Count(), 0u);
  EXPECT_THROW(document.Save(), std::runtime_error);
}

TEST(FontDocument, SavingOpeningAndRestoringSayWhereTheDrawingsAreFrom) {
  TTempDir dir;
  TFontDocument document;
  // The name goes through "a" and back, so the folder must exist before Save for the path to
  // resolve. OriginFile is then expected in its short form.
  document.SetFileName((dir.Path / "a" / ".." / "saved.fnt").string());
  std::filesystem::create_directory(dir / "a");
  document.SetRange(65, 65);
  document.Symbols().ForCode(65).Dots = Dots({{2, 2}});
  EXPECT_TRUE(document.Modified());
  document.Save();
  EXPECT_FALSE(document.Modified());
  EXPECT_EQ(document.OriginFile(), dir / "saved.fnt");
  EXPECT_EQ(ReadFileBytes(dir / "saved.fnt"), document.FileBytes());

  TFontDocument opened;
  // Open is given the file's content already read; the name only tells where the drawings are
  // from.
  opened.Open(dir / "saved.fnt", ReadDownloadFile(dir / "saved.fnt"));
  EXPECT_EQ(opened.OriginFile(), dir / "saved.fnt");
  EXPECT_EQ(opened.FileName(), dir / "saved.fnt");
  EXPECT_EQ(std::pair(opened.FirstCode(), opened.LastCode()), std::pair(65, 65));
  EXPECT_EQ(opened.Symbols().ForCode(65).Dots, Dots({{2, 2}}));
  EXPECT_FALSE(opened.Modified());

  TFontContent copy = document.Content();
  copy.Options.CopyRomToRam = false;
  // Restoring differs from opening: the content comes from memory, so the document counts as
  // modified even though it has an origin file.
  opened.Restore(dir / "restored.fnt", copy);
  EXPECT_EQ(opened.OriginFile(), dir / "restored.fnt");
  EXPECT_FALSE(opened.Options().CopyRomToRam);
  EXPECT_TRUE(opened.Modified()) << "nothing brought back is saved";
}

// Answers the pass's and the files' questions from lists; logs them.
class TScriptedWindow : public TPassHost, public TFontFilesHost {
 public:
  // Answers are used up in order, one for each question, so a test lists as many as it expects to
  // be asked.
  std::deque<int> SaveAnswers;
  std::deque<TUseFile> UseAnswers;
  std::vector<std::string> Asked;
  std::string Last;

  void ShowError(const std::string& message) override { Asked.push_back("error " + message); }
  int AskSaveChanges(const std::string&, const std::vector<int>&) override {
    Asked.push_back("save?");
    return NextAnswer<int>(SaveAnswers, mrCancel);
  }
  TUseFile AskUseFile(const std::string&, const std::string& notAFont) override {
    // A non-empty notAFont means that the file holds no font, so there is nothing to open in it;
    // the log tells the two questions apart.
    Asked.push_back(notAFont.empty() ? "use?" : "replace?");
    return NextAnswer(UseAnswers, TUseFile::Stay);
  }
  void RememberLastFont(const std::string& fileName) override { Last = fileName; }
  std::string LastFont() override { return Last; }
};

// The document's own MyFont.fnt is named but not written, so a test can tell whether something
// saved it.
class FontFilesTest : public ::testing::Test {
 protected:
  FontFilesTest() {
    Document.SetFileName(Dir / "MyFont.fnt");
    // Another font's file: 70..71, the top-left dot of 70.
    TFontDocument other;
    // Saved through a separate document, so that the fixture's Document has no tie to this file.
    other.SetFileName(Other);
    other.SetRange(70, 71);
    other.Symbols().ForCode(70).Dots = Dots({{1, 8}});
    other.Save();
    WriteFileBytes(NotAFont, "просто текст");
  }

  void Draw() { Document.Symbols().ForCode(128).Dots = Dots({{5, 5}}); }

  // The order matters: the paths are built from Dir, and Pass and Files are given Document and
  // Window, which must exist before them and outlive them.
  TTempDir Dir;
  std::string Other = Dir / "other.fnt";
  std::string NotAFont = Dir / "notes.txt";
  TFontDocument Document;
  TScriptedWindow Window;
  TWizardPass Pass{Window, Document};
  TFontFiles Files{Document, Pass, Window};
};

TEST_F(FontFilesTest, OpeningReadsTheFontOrRefusesItBeforeAnyQuestion) {
  Draw();
  EXPECT_THROW(Files.Open(NotAFont), EFontReadError);
  EXPECT_THROW(Files.Open(Dir / "missing.fnt"), EFontReadError);
  // The drawing made above would call for "save?", so an empty log shows that the file was read
  // and refused first.
  EXPECT_TRUE(Window.Asked.empty()) << "a refused file costs the drawings no question";
  EXPECT_TRUE(Document.Modified());

  // The first Open is cancelled and returns false with the document as it was; the second drops
  // the drawing and goes on.
  Window.SaveAnswers = {mrCancel, mrNo};
  EXPECT_FALSE(Files.Open(Other));
  EXPECT_EQ(Document.FirstCode(), 128) << "Отмена changes nothing";
  EXPECT_TRUE(Files.Open(Other));
  EXPECT_EQ(Window.Asked, (std::vector<std::string>{"save?", "save?"}));
  EXPECT_EQ(Document.FileName(), Other);
  EXPECT_EQ(std::pair(Document.FirstCode(), Document.LastCode()), std::pair(70, 71));
  EXPECT_EQ(Document.Symbols().ForCode(70).Dots, Dots({{1, 8}}));
  EXPECT_EQ(Window.Last, Other) << "the next start begins with it";
  EXPECT_FALSE(fs::exists(Dir / "MyFont.fnt")) << "Нет saves nothing";
}

// "Да" writes the drawings into the file being opened: it opens as saved.
TEST_F(FontFilesTest, OpeningTheFileTheAnswerSavedShowsWhatWasSaved) {
  ASSERT_TRUE(Files.Open(Other));
  Document.Symbols().ForCode(71).Dots = Dots({{11, 1}});
  Window.SaveAnswers = {mrYes};
  ASSERT_TRUE(Files.Open(Other));
  // The file is read before the question to see whether it is a font, and at that moment it lacks
  // this dot. Showing that first reading would lose the drawing just saved, so the content must be
  // what the answer wrote.
  EXPECT_EQ(Document.Symbols().ForCode(71).Dots, Dots({{11, 1}}));
  EXPECT_FALSE(Document.Modified());
  EXPECT_EQ(ReadFileBytes(Other), Document.FileBytes());
}

TEST_F(FontFilesTest, BeforeAPassAnExistingFileOfAnotherFontIsOpenedReplacedOrLeft) {
  struct Case {
    const char* Name;
    std::string File;
    std::optional<TUseFile> Answer;  // none: not asked
    bool GoesOn;
    int FirstCode;  // of the document afterwards
  };
  const Case cases[] = {
      {"no file yet", Dir / "new.fnt", std::nullopt, true, 128},
      {"a folder: the save says why", Dir.Path.string(), std::nullopt, true, 128},
      {"another font's, opened", Other, TUseFile::Open, true, 70},
      {"another font's, replaced", Other, TUseFile::Replace, true, 128},
      {"another font's, left", Other, TUseFile::Stay, false, 128},
      {"no font, replaced", NotAFont, TUseFile::Replace, true, 128},
      {"no font, left", NotAFont, TUseFile::Stay, false, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Assigned in place, so Files and Pass keep working on the same object. A fresh document is
    // unmodified, so "save?" cannot add to the one question expected.
    Document = TFontDocument();
    Document.SetFileName(c.File);
    Window.Asked.clear();
    if (c.Answer) Window.UseAnswers = {*c.Answer};
    // Agreeing to replace must not write yet: the last two cases use the same file, and the second
    // still expects "replace?", which needs it to hold no font.
    EXPECT_EQ(Files.MayUseFile(), c.GoesOn);
    EXPECT_EQ(Window.Asked.size(), c.Answer ? 1u : 0u);
    // EXPECT_EQ does not stop the test, so the log is checked again before its first entry is
    // read.
    if (c.Answer && !Window.Asked.empty()) {
      EXPECT_EQ(Window.Asked[0], c.File == NotAFont ? "replace?" : "use?");
    }
    EXPECT_EQ(Document.FirstCode(), c.FirstCode);
  }
  // The document's own file is drawn over without a question.
  ASSERT_TRUE(Files.Open(Other));
  Window.Asked.clear();
  EXPECT_TRUE(Files.MayUseFile());
  EXPECT_TRUE(Window.Asked.empty());
}

TEST_F(FontFilesTest, TheLastFontIsOpenedWhileItIsStillAFont) {
  for (const std::string& last : {std::string(), Dir / "gone.fnt", NotAFont}) {
    Window.Last = last;
    // Unlike Open, which throws for a missing file or one that is no font, this must pass over
    // them quietly and leave the document without an origin.
    Files.OpenLast();
    EXPECT_EQ(Document.OriginFile(), "") << last;
  }
  Window.Last = Other;
  Files.OpenLast();
  EXPECT_EQ(Document.OriginFile(), Other);
  // Cleared so that the name found below can only come from this save; Saved is called after Save,
  // once the file is written.
  Window.Last.clear();
  Document.SetFileName(Dir / "saved.fnt");
  Document.Save();
  Files.Saved();
  EXPECT_EQ(Window.Last, Dir / "saved.fnt");
}

}  // namespace

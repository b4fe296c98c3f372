/*
 * Drives the wizard's last page, from the saved font to the job that the fake spooler receives.
 * The fixture walks a code range to the final page, and the tests then click Print and compare the
 * recorded bytes with the font file on disk plus the line as printed. The preview, the notice
 * label and the status label are read from the same page, so what is shown can be checked against
 * what is sent. Printing ends in the background: results are read only after FinishBackgroundWork.
 * The fake's FailAt, Reasons, List and Slow fields steer each failure or delay.
 */
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <filesystem>

#include "DotGrid.h"
#include "PathLabel.h"
#include "PrinterCombo.h"
#include "TestLineView.h"
#include "TextPrinterPage.h"
#include "WizardUi.h"

namespace {

// ToFinalPage comes first in a test that uses the wizard's own page; Print, PreviewCodes and
// Notice look up that page's widgets anew at each call.
class TestPrint : public TWizardUi {
 protected:
  // Runs a pass over the range to the final page.
  void ToFinalPage(int first, int last) {
    // One click on bOk accepts one code, so 128 to 255 takes 128 clicks. The ASSERT below leaves
    // only this helper on failure, not the test that called it, which would go on.
    Start(first, last);
    for (int code = first; code <= last; ++code) Click("bOk");
    ASSERT_EQ(Shown(), "frmFinal");
  }

  // Returns the text of the message that the click led to; the tests take an empty string as
  // success. The background work is finished inside the callback, so that a message raised only
  // when the job ends is still caught.
  QString Print() const {
    return MessageShownBy([this] {
      Child<QPushButton>(FinalPage(), "bPrint")->click();
      FinishBackgroundWork();
    });
  }

  // The codes sent for the line, in printed order. They are codes of the printer's character set,
  // not Unicode: "А" reads as 128.
  std::vector<int> PreviewCodes() const {
    std::vector<int> codes;
    for (const auto& cell : Preview()->TestLine().Cells) codes.push_back(cell.Code);
    return codes;
  }
  TTestLineView* Preview() const { return Child<TTestLineView>(FinalPage(), "imageTestLine"); }
  QString Notice() const { return Child<QLabel>(FinalPage(), "lNotice")->text(); }
};

TEST_F(TestPrint, SendsTheSavedFileAndALineOfTheNewCharacters) {
  ToFinalPage(128, 255);
  EXPECT_EQ(Print(), "");
  // The second print shows that the job number moves on: the fake's StartDocPrinter returns the
  // count of jobs so far, hence "задание 2" in the status.
  EXPECT_EQ(Print(), "");
  EXPECT_EQ(Child<TPathLabel>(FinalPage(), "lStatus")->accessibleName(),
            "Отправлено на принтер «Epson LX-300» (задание 2).");
  const std::string file = ReadFileBytes(FontFile);
  // 128 characters of 12 bytes make 1536, and the header with the first and last codes adds 18.
  // The job below adds 128 codes and two line ends of 2 bytes each: 1554 + 128 + 4 = 1686.
  ASSERT_EQ(file.size(), 1554u);
  std::string line;
  for (int code = 0x80; code <= 0xFF; ++code) line.push_back(static_cast<char>(code));
  line += "\r\n\r\n";

  ASSERT_EQ(Spooler.Jobs.size(), 2u);
  for (const auto& job : Spooler.Jobs) {
    EXPECT_EQ(job.DocName, "Пробная строка");
    EXPECT_EQ(job.Datatype, "RAW");
    EXPECT_EQ(job.Data.size(), 1686u);
    EXPECT_EQ(job.Data, file + line);
  }
  // The fake's list holds "Epson LX-300 on LPT1:", but the spooler must be asked for the name
  // without the port.
  EXPECT_EQ(Spooler.Opened, (std::vector<std::string>{"Epson LX-300", "Epson LX-300"}));
}

// A sample text prints what neither the font nor the printer has with
// DejaVu Sans Mono's glyphs, downloaded before it; the preview shows them.
TEST_F(TestPrint, ASampleTextGetsGlyphsForWhatTheFontAndThePrinterLack) {
  ToFinalPage(128, 175);  // capitals and а..п, drawn blank
  Control<QLineEdit>("editSampleText")->setText("Аб № ґ");
  // "А" and "б" keep their codes in the saved range. "№" and "ґ" get 176 and 177, the codes just
  // past its end at 175, so their glyphs overwrite nothing that the font defines.
  EXPECT_EQ(PreviewCodes(), (std::vector<int>{128, 161, ' ', 176, ' ', 177}));
  const TPrintedLine& line = Preview()->TestLine();
  // Positions 3 and 5 of the six-character line are "№" and "ґ".
  for (const std::size_t downloaded : {3u, 5u}) {
    EXPECT_FALSE(line.Cells[downloaded].LeftToPrinter) << downloaded;
  }
  // The font's own characters were left blank, so any dots here come from the borrowed glyphs.
  EXPECT_FALSE(line.Dots.empty()) << "the glyphs' dots";
  EXPECT_EQ(Notice(), "") << "the spaces are the printer's own, copied to RAM";
  EXPECT_EQ(Print(), "");
  ASSERT_EQ(Spooler.Jobs.size(), 1u);
  const std::string data = Spooler.Jobs[0].Data;
  const std::string file = ReadFileBytes(FontFile);
  // The extra definitions follow the untouched font file: a define command, then the first and
  // last codes, B0 and B1. Those are the 5 bytes beyond the file that are compared here.
  EXPECT_EQ(data.substr(0, file.size() + 5), file + std::string(DefineCommand) + "\xB0\xB1");
  EXPECT_TRUE(data.ends_with("\x80\xA1 \xB0 \xB1\r\n\r\n"));
  // Beyond the file come 5 bytes of command and codes, two glyphs of 12 bytes, six characters of
  // text and two line ends: 5 + 24 + 6 + 4 = 39.
  EXPECT_EQ(data.size(), file.size() + 5 + 2 * 12 + 6 + 4);
  // What no source has is named, and nothing is sent.
  Control<QLineEdit>("editSampleText")->setText("😀");
  // The character lies outside the 16-bit range, so a QString holds it as two units; the notice
  // must still name it as one code point.
  EXPECT_EQ(Notice(), "Символа «😀» (U+1F600) нет ни в шрифте, ни в принтере, ни в наборе глифов");
  EXPECT_FALSE(Control("bPrint")->isEnabled());
  Control<QLineEdit>("editSampleText")->setText("Аб");
  EXPECT_TRUE(Control("bPrint")->isEnabled());
}

// A print service that takes its time does not hold the window up.
TEST_F(TestPrint, ThePageStaysUsableWhileTheJobIsOnItsWay) {
  ToFinalPage(65, 66);
  // While Slow is set, the fake's WritePrinter loops, which keeps the job unfinished for the
  // checks below.
  Spooler.Slow = true;
  auto* print = Control<QPushButton>("bPrint");
  print->click();
  EXPECT_FALSE(print->isEnabled()) << "one job at a time";
  EXPECT_EQ(Control<QLabel>("lStatus")->accessibleName(), "Отправка на принтер…");
  // Changes the text while the first job is still being written. The job must keep the line it had
  // at the click, "AB", although the preview already shows "BA".
  Control<QLineEdit>("editSampleText")->setText("BA");
  EXPECT_EQ(PreviewCodes(), (std::vector<int>{66, 65})) << "the page answers meanwhile";
  // Must precede FinishBackgroundWork: the write returns only once Slow is cleared, and the work
  // cannot finish before it.
  Spooler.Slow = false;
  FinishBackgroundWork();
  EXPECT_TRUE(print->isEnabled());
  EXPECT_EQ(Control<QLabel>("lStatus")->accessibleName(),
            "Отправлено на принтер «Epson LX-300» (задание 1).");
  ASSERT_EQ(Spooler.Jobs.size(), 1u);
  EXPECT_EQ(Spooler.Jobs[0].Data, ReadFileBytes(FontFile) + "AB\r\n\r\n") << "the line as clicked";
}

TEST_F(TestPrint, FailuresAreShownAndThePageStaysUsable) {
  ToFinalPage(65, 66);
  // The file went missing after it was saved.
  std::filesystem::rename(FontFile, FontFile + ".moved");
  // The job reads the file when Print is clicked, not when the page is shown, so a file moved in
  // between is reported. It is moved back for the steps that follow.
  const QString missing = Print();
  EXPECT_TRUE(missing.startsWith("Не удается открыть файл «" + QString::fromStdString(FontFile)))
      << missing.toStdString();
  std::filesystem::rename(FontFile + ".moved", FontFile);

  Spooler.Reasons = {{"Open", "The printer or class does not exist."},
                     {"Write", "Broken pipe"},
                     {"List", "служба печати не отвечает"}};
  Spooler.FailAt = {"Open"};
  EXPECT_EQ(Print(), "Принтер «Epson LX-300» недоступен: The printer or class does not exist.");
  // Writing fails after StartDocPrinter has already recorded a job, so this attempt leaves an
  // entry in Jobs. A failed Open or printer lookup leaves none.
  Spooler.FailAt = {"Write"};
  EXPECT_EQ(Print(), "Ошибка печати документа «Пробная строка»: Broken pipe");
  // No printer chosen: the current one is looked up as the job starts.
  Control<QComboBox>("comboPrinter")->setCurrentIndex(-1);
  Spooler.FailAt = {"List"};
  EXPECT_EQ(Print(), "Ошибка печати документа «Пробная строка»: служба печати не отвечает");
  Spooler.FailAt = {};
  // With no printers the fake's OpenPrinter returns false with an empty reason, unlike the failed
  // "List" above, which gives one. The user must get a message in both cases.
  Spooler.List = {{}, -1};
  EXPECT_TRUE(Print().startsWith("Нет принтера")) << "no printer is not a silent success";
  EXPECT_EQ(Shown(), "frmFinal");

  Spooler.List = {{"lx300"}, 0};
  EXPECT_EQ(Print(), "");
  ASSERT_EQ(Spooler.Jobs.size(), 2u) << "the failed write's job and the last one";
  // Jobs[0] belongs to the failed write; only the second entry has the full data.
  EXPECT_EQ(Spooler.Jobs[1].Data, ReadFileBytes(FontFile) + "AB\r\n\r\n");
}

TEST_F(TestPrint, FinalPageShowsTheTestLineAsSaved) {
  Start(65, 70);
  // One click in the editor on "A" draws a single dot. "A" opens the test line, so that dot must
  // lie within the first cell's width.
  QTest::mouseClick(Control("imageSymbol"), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  for (int code = 65; code <= 70; ++code) Click("bOk");
  ASSERT_EQ(Shown(), "frmFinal");
  EXPECT_EQ(PreviewCodes(), (std::vector<int>{65, 66, 67, 68, 69, 70}));
  const auto& dots = Preview()->TestLine().Dots;
  ASSERT_EQ(dots.size(), 1u) << "the dot drawn on 'A'";
  EXPECT_LT(dots[0].X, Esc9Pin.CellWidth);
  EXPECT_TRUE(Preview()->isVisible());
  EXPECT_EQ(Notice(), "");
  EXPECT_EQ(Window.focusWidget(), Control("bOk")) << "each showing starts on Finish";

  // The preview comes last in the tab chain; Enter there presses nothing, Esc finishes.
  EXPECT_EQ(TabChain(Control("bOk"), FinalPage()),
            (std::vector<QString>{"bOk", "bPrint", "Button1", "comboPrinter", "editSampleText",
                                  "scrollTestLine", "bTextPrinter"}));
  // Focus is moved off the buttons first, so that Return is tried where it must not act as a click
  // on Finish.
  Control("scrollTestLine")->setFocus();
  Key(Qt::Key_Return);
  EXPECT_EQ(Shown(), "frmFinal");
  Key(Qt::Key_Escape);
  EXPECT_EQ(Closed.count(), 1);
  EXPECT_TRUE(Spooler.Jobs.empty());
}

TEST_F(TestPrint, TheTextPrinterDialogTakesTheFontJustSaved) {
  ToFinalPage(65, 66);
  TModalAnswers answers;
  // The answer is registered before the click, because a modal dialog holds the click until it is
  // closed.
  answers.When<TfrmTextPrinter>([this](TfrmTextPrinter* dialog) {
    EXPECT_EQ(Child<QLineEdit>(dialog, "editFontFile")->text().toStdString(), FontFile);
    dialog->reject();
  });
  Click("bTextPrinter");
  EXPECT_EQ(Control<QComboBox>("comboPrinter")->count(), 1) << "nothing made, nothing asked";

  // The queue it makes is on the page's list once it closes.
  answers.When<TfrmTextPrinter>([this](TfrmTextPrinter* dialog) {
    // The device list may fill after the dialog opens, so the test waits for an entry, up to 10
    // seconds, before creating the queue.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Child<QComboBox>(dialog, "comboDevice")->count() > 0; }, 10000));
    Child<QPushButton>(dialog, "bCreate")->click();
    FinishBackgroundWork();
    EXPECT_EQ(Spooler.PrintQueues.Added.size(), 1u);
    // Replaces the whole list, so the count of 2 below does not depend on what the fake queues
    // appended to it themselves.
    Spooler.List = {{"Epson LX-300", "MyFont"}, 0};
    dialog->reject();
  });
  Click("bTextPrinter");
  EXPECT_EQ(Control<QComboBox>("comboPrinter")->count(), 2);
}

TEST_F(TestPrint, PreviewSaysWhatThePrinterPrintsInstead) {
  // Set before the pass starts, so that the file is saved without this command. The preview still
  // shows the codes, and only the notice tells of the difference.
  Child<QCheckBox>(SetupPage(), "cb2")->setChecked(false);  // no ESC % 1
  ToFinalPage(65, 66);
  EXPECT_EQ(Notice(),
            "Без команды ESC % 1 принтер напечатает свои встроенные символы, а не загруженные.");
  EXPECT_EQ(PreviewCodes(), (std::vector<int>{65, 66}));
  EXPECT_TRUE(Preview()->isVisible());
}

TEST_F(TestPrint, AFileThatCannotBeReadShowsWhyInPlaceOfThePreview) {
  TFontDocument document;
  document.SetFileName(FontFile);
  document.Save();
  // The page is built directly on a saved document, without a pass, so the file can be spoiled
  // between two showings.
  TfrmFinal page([this]() -> TSpooler& { return Spooler; }, document);
  page.ShowSavedFont();
  page.show();
  auto* scroll = Child<QScrollArea>(&page, "scrollTestLine");
  EXPECT_EQ(Child<TTestLineView>(&page, "imageTestLine")->TestLine().Cells.size(), 128u);
  // The paper's whole width shows, and its lines: 80 characters and 48.
  EXPECT_EQ(Child<TTestLineView>(&page, "imageTestLine")->TestLine().LineCount(), 2);
  EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
  EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);

  const std::string name = FontFile;
  const struct {
    const char* Case;
    std::function<void()> Spoil;
    std::string Reason;
  } cases[] = {
      {"removed", [&] { std::filesystem::remove(name); },
       "Не удается открыть файл «" + name + "»: No such file or directory"},
      {"not a font", [&] { WriteFileBytes(name, "\x1B@"); },
       "Файл «" + name + "» не является файлом шрифта: неизвестная команда в байте 0"},
  };
  // The cases run in order on one path: the first removes the file, the second creates it again
  // with bytes that are no font. ShowSavedFont reads the file anew each time.
  for (const auto& c : cases) {
    c.Spoil();
    page.ShowSavedFont();
    EXPECT_FALSE(scroll->isVisible()) << c.Case;
    EXPECT_EQ(Child<QLabel>(&page, "lNotice")->text().toStdString(), c.Reason) << c.Case;
    // The test print refuses it with the same reason and sends nothing.
    EXPECT_EQ(MessageShownBy([&] {
                Child<QPushButton>(&page, "bPrint")->click();
                FinishBackgroundWork();
              }).toStdString(),
              c.Reason)
        << c.Case;
  }
  EXPECT_TRUE(Spooler.Jobs.empty());
}

}  // namespace

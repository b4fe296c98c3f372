#include <gtest/gtest.h>

#include <QAccessible>
#include <QFontComboBox>
#include <QMessageBox>
#include <QScrollArea>
#include <QSpinBox>
#include <map>
#include <set>
#include <tuple>

#include "AdjacentDots.h"
#include "CodePage.h"
#include "DotColours.h"
#include "FontDots.h"
#include "FontFill.h"
#include "FontReader.h"
#include "Letters.h"
#include "PrintedPins.h"
#include "SmallDots.h"
#include "TempDir.h"
#include "TestLine.h"
#include "WizardUi.h"

namespace {

const QString Mono = "DejaVu Sans Mono";

TESymbol Symbol(const TDots& dots) {
  TESymbol symbol(0);
  symbol.Dots = dots;
  return symbol;
}

// The lowest and highest rows, and the leftmost and rightmost columns, with dots.
struct TInk {
  int Bottom = 9, Top = 0, Left = 12, Right = 0;
};

TInk InkOf(const TDots& dots) {
  TInk ink;
  for (int c = 1; c <= 11; ++c) {
    for (int r = 1; r <= 8; ++r) {
      if (dots[c - 1][r - 1] != 1) continue;
      ink = {std::min(ink.Bottom, r), std::max(ink.Top, r), std::min(ink.Left, c),
             std::max(ink.Right, c)};
    }
  }
  return ink;
}

// The lowest and highest pins that the dots print on.
struct TPrintedInk {
  int Bottom = 0, Top = 10;
};

TPrintedInk PrintedInkOf(const TDots& dots) {
  const TInk ink = InkOf(dots);
  const bool descender = HasDescender(dots);
  return {PinOfRow(descender, ink.Bottom), PinOfRow(descender, ink.Top)};
}

struct GlyphCase {
  int Code;
  const char* Letter;
  int Baseline;
  int Bottom;  // the lowest pin printed
  int Top;     // the highest
};

TEST(FontDots, LettersStandOnTheBaselineAndOnlyTailsGoBelow) {
  ASSERT_TRUE(QFontDatabase::families().contains(Mono));
  const std::vector<GlyphCase> cases = {
      {128, "А", 3, 7, 2},  // capitals reach row 8, pin 2
      {134, "Ж", 3, 7, 2},
      {227, "у", 3, 8, 3},  // the tail goes below the line, the top stays below the capitals
      {128, "А", 1, 8, 1},
  };
  for (const auto& c : cases) {
    const std::string name = std::string(c.Letter) + " on row " + std::to_string(c.Baseline);
    ASSERT_EQ(Cp866().ScreenCharacter(c.Code), c.Letter);
    const auto dots = TFontDots(QFont(Mono), c.Baseline, Cp866()).Dots(c.Code);
    ASSERT_TRUE(dots.has_value()) << name;
    const TInk ink = InkOf(*dots);
    EXPECT_EQ(PrintedInkOf(*dots).Bottom, c.Bottom) << name;
    EXPECT_EQ(PrintedInkOf(*dots).Top, c.Top) << name;
    EXPECT_EQ(AdjacentDots(Symbol(*dots)), std::vector<TAdjacentDots>{}) << name;
    // A fixed-pitch letter is centred: as much room on the left as on the right.
    EXPECT_GE(ink.Left, 2) << name;
    EXPECT_LE(std::abs((ink.Left - 1) - (11 - ink.Right)), 1) << name;
  }
}

TEST(FontDots, MarksAboveCapitalsStayOnTheGrid) {
  struct Pair {
    int Marked, Plain;
    const char* Name;
  };
  const TFontDots font(QFont(Mono), 3, Cp866());
  for (const auto& p : {Pair{240, 133, "Ё/Е"}, Pair{137, 136, "Й/И"}, Pair{244, 73, "Ї/I"},
                        Pair{246, 147, "Ў/У"}}) {
    const TDots marked = font.Dots(p.Marked).value();
    const TDots plain = font.Dots(p.Plain).value();
    auto topRow = [](const TDots& dots) {
      std::vector<int> row;
      for (const auto& column : dots) row.push_back(column[7]);
      return row;
    };
    // The mark is in row 8, where the plain letter has its top.
    EXPECT_NE(topRow(marked), topRow(plain)) << p.Name;
    // On paper the mark is above the capitals, on the head's top pin.
    const TPrintedInk ink = PrintedInkOf(marked);
    EXPECT_EQ(ink.Bottom, 7) << p.Name << " stands on the line";
    EXPECT_EQ(ink.Top, 1) << p.Name;
  }
}

// What a letter prints, top pin first: the dots of each pin, each run of
// like pins once.
std::vector<std::vector<int>> PrintedRowsOnce(const TDots& dots) {
  const bool descender = HasDescender(dots);
  std::vector<std::vector<int>> rows;
  for (int pin = 1; pin <= Esc9Pin.Pins; ++pin) {
    std::vector<int> row;
    const int r = RowOfPin(descender, pin);
    for (int c = 1; c <= 11; ++c) row.push_back(r >= 1 && r <= 8 && dots[c - 1][r - 1] == 1);
    if (rows.empty() || row != rows.back()) rows.push_back(row);
  }
  return rows;
}

// A Russian capital with a mark, which has no pin to spare above it, is its
// plain letter one row shorter under the mark and a blank pin: Ё keeps each
// of Е's three bars, Й the whole of И.
TEST(FontDots, ACapitalWithAMarkIsItsPlainLetterUnderTheMark) {
  const TFontDots font(QFont(Mono), 3, Cp866());
  for (const auto& [marked, plain] : {std::pair{240, 133}, std::pair{137, 136}}) {
    SCOPED_TRACE(Cp866().ScreenCharacter(marked));
    const auto markedRows = PrintedRowsOnce(font.Dots(marked).value());
    const auto plainRows = PrintedRowsOnce(font.Dots(plain).value());
    ASSERT_GE(markedRows.size(), 3u);
    // The mark, the blank pin, then the letter as the plain one prints it.
    EXPECT_EQ(std::vector(markedRows.begin() + 2, markedRows.end()),
              std::vector(plainRows.begin() + 1, plainRows.end()));
    EXPECT_EQ(markedRows[1], std::vector<int>(11, 0));
  }
}

// The Russian letters of a fill with the dialog's defaults, as the printer
// prints them: feet on one pin, tops of capitals on one pin and of
// lower-case letters on another, tails below, no two letters alike.
void ExpectLevelAndDistinct(const QString& family) {
  ASSERT_TRUE(QFontDatabase::families().contains(family)) << family.toStdString();
  TFontDocument document;
  document.SetRange(128, 241);
  TfrmFontFill dialog(document);
  Child<QFontComboBox>(&dialog, "comboFont")->setCurrentFont(QFont(family));
  Child<QPushButton>(&dialog, "bFill")->click();
  const TSymbolList& symbols = document.Symbols();

  std::vector<int> codes;
  for (int code = 128; code <= 175; ++code) codes.push_back(code);
  for (int code = 224; code <= 241; ++code) codes.push_back(code);
  std::vector<TESymbol> letters;
  for (int code : codes) letters.push_back(symbols.ForCode(code));
  const TPrintedLine line = PrintedCharacters(letters);

  const std::string tails = "ДЦЩдруфцщ";
  const std::string marked = "ЙЁйё";
  const std::string ascenders = "бф";
  auto has = [](const std::string& set, const std::string& letter) {
    return set.find(letter) != std::string::npos;
  };
  const TPrintedBaseline baseline = PrintedBaseline(3);
  std::map<std::string, int> lowerTops;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const std::string letter = Cp866().ScreenCharacter(codes[i]);
    const int left = line.Cells[i].X;
    int bottom = 0, top = 10;
    for (const TPrintedDot& dot : line.Dots) {
      if (dot.X < left || dot.X >= left + Esc9Pin.CellWidth) continue;
      bottom = std::max(bottom, dot.Y + 1);
      top = std::min(top, dot.Y + 1);
    }
    const bool capital = codes[i] < 160;
    if (has(tails, letter)) {
      EXPECT_GT(bottom, baseline.Line) << letter << ": the tail goes below the line";
    } else {
      EXPECT_EQ(bottom, baseline.Line) << letter << ": the feet";
    }
    if (capital && !has(marked, letter)) {
      EXPECT_EQ(top, baseline.CapTop) << letter;
    }
    if (!capital && !has(marked, letter) && !has(ascenders, letter)) lowerTops[letter] = top;
    EXPECT_EQ(AdjacentDots(letters[i]), std::vector<TAdjacentDots>{}) << letter;
    for (std::size_t j = 0; j < i; ++j) {
      EXPECT_NE(letters[i].Dots, letters[j].Dots)
          << letter << " and " << Cp866().ScreenCharacter(codes[j]);
    }
  }
  const int xHeight = lowerTops.at("н");
  EXPECT_GT(xHeight, baseline.CapTop);
  for (const auto& [letter, top] : lowerTops) EXPECT_EQ(top, xHeight) << letter;
}

TEST(FontDots, RussianLettersPrintLevelAndDistinctInDejaVuSansMono) {
  ExpectLevelAndDistinct("DejaVu Sans Mono");
}

TEST(FontDots, RussianLettersKeepTheirShapeInDejaVuSansMono) {
  const TFontDots font(QFont(Mono), 3, Cp866());
  ExpectDistinctLetters([&](int code) { return font.Dots(code); });
}

TEST(FontDots, RussianLettersPrintLevelAndDistinctInLiberationMono) {
  ExpectLevelAndDistinct("Liberation Mono");
}

// Box drawing side by side prints unbroken lines: on every pin that "═"
// prints on, a dot every other half-step from the corner to the corner.
TEST(FontDots, BoxDrawingLinesRunOnIntoTheNextCharacter) {
  const TFontDots font(QFont(Mono), 3, Cp866());
  for (const auto& frame : {std::vector<int>{201, 205, 205, 187},     // ╔══╗
                            std::vector<int>{200, 205, 205, 188},     // ╚══╝
                            std::vector<int>{218, 196, 196, 191}}) {  // ┌──┐
    std::vector<TESymbol> characters;
    std::string text;
    for (int code : frame) {
      characters.emplace_back(static_cast<std::uint8_t>(code));
      characters.back().Dots = font.Dots(code).value();
      EXPECT_EQ(AdjacentDots(characters.back()), std::vector<TAdjacentDots>{}) << code;
      text += Cp866().ScreenCharacter(code);
    }
    const TPrintedLine line = PrintedCharacters(characters);
    std::map<int, std::vector<int>> byPin;
    for (const TPrintedDot& dot : line.Dots) byPin[dot.Y].push_back(dot.X);
    std::set<int> linePins;
    for (const TPrintedDot& dot : line.Dots) {
      if (dot.X >= Esc9Pin.CellWidth && dot.X < 2 * Esc9Pin.CellWidth) linePins.insert(dot.Y);
    }
    ASSERT_FALSE(linePins.empty()) << text;
    for (int pin : linePins) {
      std::vector<int> xs = byPin[pin];
      std::sort(xs.begin(), xs.end());
      // The run of dots a dot-pitch apart through the second character.
      auto at = std::find(xs.begin(), xs.end(), Esc9Pin.CellWidth);
      ASSERT_NE(at, xs.end()) << text << " pin " << pin + 1 << ": column 1 of the line";
      auto first = at, last = at;
      while (first != xs.begin() && *first - *(first - 1) == 2) --first;
      while (last + 1 != xs.end() && *(last + 1) - *last == 2) ++last;
      // From column 11 of the first character to column 1 of the last.
      EXPECT_LE(*first, 10) << text << " pin " << pin + 1;
      EXPECT_GE(*last, 3 * Esc9Pin.CellWidth) << text << " pin " << pin + 1;
    }
  }
}

TEST(FontDots, BlocksKeepFillingTheCell) {
  // Taller than the capitals, but drawn to meet the neighbouring characters.
  const TInk ink = InkOf(TFontDots(QFont(Mono), 3, Cp866()).Dots(219).value());  // "█"
  EXPECT_EQ(ink.Bottom, 1);
  EXPECT_EQ(ink.Top, 8);
  EXPECT_EQ(ink.Left, 1);
  EXPECT_EQ(ink.Right, 11);
}

TEST(FontDots, AGlyphTheFontLacksGivesNoDots) {
  // A symbol font: Greek where Latin would be, no Cyrillic at all.
  const QFont symbols("Standard Symbols PS");
  ASSERT_TRUE(QFontInfo(symbols).family().startsWith(symbols.family()));
  EXPECT_FALSE(TFontDots(symbols, 3, Cp866()).Dots(128).has_value());
  EXPECT_TRUE(TFontDots(symbols, 3, Cp866()).Dots(65).has_value());
  EXPECT_TRUE(TFontDots(QFont(Mono), 3, Cp866()).Dots(128).has_value());
}

TEST(FontDots, BoldIsHeavier) {
  QFont bold(Mono);
  bold.setBold(true);
  auto count = [](const TDots& dots) {
    int n = 0;
    for (const auto& column : dots)
      n += static_cast<int>(std::count(column.begin(), column.end(), 1));
    return n;
  };
  int regular = 0, heavy = 0;
  for (int code : {128, 134, 142, 160}) {
    regular += count(*TFontDots(QFont(Mono), 3, Cp866()).Dots(code));
    heavy += count(*TFontDots(bold, 3, Cp866()).Dots(code));
  }
  EXPECT_GT(heavy, regular);
}

// The setup page's range 128..130 ("А", "Б", "В"), with one dot drawn in "Б"
// in a pass, after which the user went back to the setup page.
class FontFill : public TWizardUi {
 protected:
  FontFill() {
    Start(128, 130);
    Click("bOk");
    QTest::mouseClick(Control("imageSymbol"), Qt::LeftButton, {}, TDotGrid::DotBox(1, 1).center());
    Click("Button1");
    Click("Button1");
    Drawn[0][0] = 1;
  }

  TDots Dots(int code) { return CodeState(code).Dots; }
  // Fills from the dialog, which `act` answers.
  void FromFont(std::function<void(TfrmFontFill*)> act) {
    TModalAnswers answers;
    answers.When<TfrmFontFill>(std::move(act));
    Click("bFromFont");
  }
  static TDots FontDots(int code, bool bold = false, int baseline = 3) {
    QFont font(Mono);
    font.setBold(bold);
    return TFontDots(font, baseline, Cp866()).Dots(code).value();
  }
  static void ChooseMono(TfrmFontFill* dialog) {
    Child<QFontComboBox>(dialog, "comboFont")->setCurrentFont(QFont(Mono));
  }

  TDots Drawn{};
};

TEST_F(FontFill, FillKeepsTheDrawnCharacterAndDrawsTheOthers) {
  ASSERT_EQ(Shown(), "frmFileName");
  ASSERT_EQ(Dots(129), Drawn);
  Control("bFromFont")->setFocus();
  FromFont([](TfrmFontFill* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Символы из шрифта");
    ChooseMono(dialog);
    Child<QCheckBox>(dialog, "cbBold")->setChecked(true);
    Child<QSpinBox>(dialog, "seditBaseline")->setValue(2);
    EXPECT_TRUE(Child<QLabel>(dialog, "lDrawn")->isVisibleTo(dialog))
        << "the dialog says one is drawn";
    EXPECT_EQ(Child<QLabel>(dialog, "lMissing")->text(), "В шрифте есть все символы диапазона.");
    QTest::keyClick(dialog, Qt::Key_Return);  // "Заполнить", the default button
  });
  EXPECT_EQ(Window.focusWidget(), Control("bOk")) << "Enter goes on to draw";
  EXPECT_EQ(Dots(128), FontDots(128, true, 2));
  EXPECT_EQ(Dots(129), Drawn);
  EXPECT_EQ(Dots(130), FontDots(130, true, 2));

  // The next pass starts on the filled "А", ready to touch up, as the grid shows it.
  Click("bOk");
  EXPECT_EQ(Control<TDotGrid>("imageSymbol")->Dots(), FontDots(128, true, 2));
}

TEST_F(FontFill, FillAllReplacesTheDrawnCharacterAfterTheQuestion) {
  QString question;
  TModalAnswers answers;
  answers
      .When<TfrmFontFill>([](TfrmFontFill* dialog) {
        ChooseMono(dialog);
        Child<QPushButton>(dialog, "bFillAll")->click();
        EXPECT_TRUE(dialog->isVisible()) << "\"Нет\" stays in the dialog";
        Child<QPushButton>(dialog, "bFillAll")->click();
      })
      .When<QMessageBox>([&](QMessageBox* box) {
        question = box->text();
        EXPECT_EQ(box->defaultButton(), ButtonOf(box, "Нет")) << "Enter keeps the drawing";
        ButtonOf(box, "Нет")->click();
      })
      .When<QMessageBox>(Answer("Да"));
  Click("bFromFont");
  EXPECT_EQ(question, "Заменить уже нарисованные символы?");
  for (int code : {128, 129, 130}) EXPECT_EQ(Dots(code), FontDots(code)) << code;
}

// The preview shows what the source gives for every code, the drawn ones
// too, so that a new source can be judged before "Заполнить все"; a drawn
// code is framed in grey, for "Заполнить" keeps its drawing.
TEST_F(FontFill, PreviewShowsTheSourceInRedAndFramesTheDrawnCharacters) {
  FromFont([](TfrmFontFill* dialog) {
    ChooseMono(dialog);
    auto* table = Child<TGlyphTable>(dialog, "imageGlyphs");
    const QImage shown = table->grab().toImage();
    // The centre of dot (c, r) of a code's picture: columns half a cell apart.
    auto centre = [&](int code, int c, int r) {
      const QRect box = table->CharacterRect(code);
      const int g = SmallDots::CellSize;
      return shown.pixelColor(box.left() + (c - 1) * g / 2 + g / 2,
                              box.top() + (8 - r) * g + g / 2);
    };
    for (const int code : {128, 129}) {
      const TDots letter = FontDots(code);
      for (int c = 1; c <= 11; ++c) {
        for (int r = 1; r <= 8; ++r) {
          const bool set = letter[c - 1][r - 1] == 1;
          // A neighbour's circle covers half of a clear dot.
          const bool neighbour =
              (c > 1 && letter[c - 2][r - 1] == 1) || (c < 11 && letter[c][r - 1] == 1);
          if (set || !neighbour) {
            EXPECT_EQ(centre(code, c, r) == QColor(255, 0, 0), set) << code << ":" << c << "," << r;
          }
        }
      }
    }
    const auto frame = [&](int code) {
      const QRect box = table->CharacterRect(code);
      return shown.pixelColor(box.left() - 1, box.center().y());
    };
    EXPECT_EQ(frame(129), DrawnColor) << "129 is drawn";
    EXPECT_EQ(frame(130), dialog->palette().color(QPalette::Base));
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
}

TEST_F(FontFill, EscapeChangesNothing) {
  FromFont([](TfrmFontFill* dialog) {
    ChooseMono(dialog);
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  EXPECT_EQ(Dots(128), TDots{});
  EXPECT_EQ(Dots(129), Drawn);
  EXPECT_EQ(Dots(130), TDots{});
}

TEST(FontFillDialog, KeyboardOrderNamesAndDefaults) {
  TFontDocument document;
  TfrmFontFill dialog(document);
  EXPECT_EQ(TabChain(Child<QFontComboBox>(&dialog, "comboFont")),
            (std::vector<QString>{"comboFont", "cbBold", "cbFontFile", "editFontFile", "bFontFile",
                                  "seditBaseline", "cbKeepPseudographics", "ScrollBox1", "bFill",
                                  "bFillAll", "bCancel"}));

  auto name = [](QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a != nullptr ? a->text(QAccessible::Name) : QString("<none>");
  };
  // A combo box's name is its current text; its label is a relation.
  const auto labels =
      QAccessible::queryAccessibleInterface(Child<QFontComboBox>(&dialog, "comboFont"))
          ->relations(QAccessible::Label);
  EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const auto& l) {
    return l.first->object() == Child<QLabel>(&dialog, "Label2");
  }));
  EXPECT_EQ(name(Child<QSpinBox>(&dialog, "seditBaseline")), "Базовая линия на строке:");
  EXPECT_EQ(name(Child<QScrollArea>(&dialog, "ScrollBox1")), "Образец заполнения");
  EXPECT_EQ(name(Child<TGlyphTable>(&dialog, "imageGlyphs")), "Образец заполнения");
  EXPECT_TRUE(
      Child<TGlyphTable>(&dialog, "imageGlyphs")->accessibleDescription().contains("128–255"));

  EXPECT_EQ(Child<QSpinBox>(&dialog, "seditBaseline")->value(), 3);
  EXPECT_FALSE(Child<QCheckBox>(&dialog, "cbBold")->isChecked());
  EXPECT_TRUE(Child<QCheckBox>(&dialog, "cbKeepPseudographics")->isChecked());
  EXPECT_TRUE(Child<QPushButton>(&dialog, "bFill")->isDefault());
  EXPECT_FALSE(Child<QLabel>(&dialog, "lDrawn")->isVisibleTo(&dialog)) << "nothing is drawn";
}

using FontFillPages = TWizardUi;

TEST_F(FontFillPages, FillFromAFontThatLacksSomeCharactersLeavesThemBlankAndSaysHowMany) {
  // 126 "~" is in the symbol font, 127..129 are not; nothing is drawn yet.
  Range(126, 129);
  QString missing;
  bool drawnShown = true;
  TModalAnswers answers;
  answers.When<TfrmFontFill>([&](TfrmFontFill* dialog) {
    Child<QFontComboBox>(dialog, "comboFont")->setCurrentFont(QFont("Standard Symbols PS"));
    missing = Child<QLabel>(dialog, "lMissing")->text();
    drawnShown = Child<QLabel>(dialog, "lDrawn")->isVisibleTo(dialog);
    Child<QPushButton>(dialog, "bFillAll")->click();  // nothing drawn: no question
  });
  EXPECT_FALSE(Window.isWindowModified());
  Click("bFromFont");
  EXPECT_TRUE(Window.isWindowModified()) << "the fill is a change to save";
  EXPECT_TRUE(missing.contains("3 из 4")) << missing.toStdString();
  EXPECT_FALSE(drawnShown);
  EXPECT_NE(CodeState(126).Dots, TDots{});
  for (int code : {127, 128, 129}) EXPECT_EQ(CodeState(code).Dots, TDots{}) << code;
}

TEST(FontFillDialog, PseudographicsBoxOnlyWhenTheRangeHasSome) {
  TFontDocument document;
  for (auto [first, last, shown] :
       {std::tuple{128, 175, false}, std::tuple{224, 241, false}, std::tuple{175, 176, true},
        std::tuple{223, 255, true}, std::tuple{200, 200, true}}) {
    document.SetRange(first, last);
    TfrmFontFill dialog(document);
    EXPECT_EQ(Child<QCheckBox>(&dialog, "cbKeepPseudographics")->isVisibleTo(&dialog), shown)
        << first << ".." << last;
  }
}

// The usual job: Russian letters of CP866 on a printer whose own box drawing
// stays, from the fill dialog through the pass to the file.
TEST_F(FontFillPages, RussianSetKeepsThePrintersPseudographics) {
  Range(128, 241);
  // No copy of the printer's characters: a notice is due.
  Child<QCheckBox>(SetupPage(), "cb5")->setChecked(false);
  QString missing;
  {
    TModalAnswers answers;
    answers.When<TfrmFontFill>([&](TfrmFontFill* dialog) {
      EXPECT_TRUE(Child<QCheckBox>(dialog, "cbKeepPseudographics")->isVisibleTo(dialog));
      EXPECT_TRUE(Child<QCheckBox>(dialog, "cbKeepPseudographics")->isChecked());
      EXPECT_EQ(Child<QCheckBox>(dialog, "cbKeepPseudographics")->text(),
                "Псевдографику (176–223) оставить п&ринтеру");
      Child<QFontComboBox>(dialog, "comboFont")->setCurrentFont(QFont(Mono));
      missing = Child<QLabel>(dialog, "lMissing")->text();
      Child<QPushButton>(dialog, "bFill")->click();
    });
    Click("bFromFont");
  }
  EXPECT_EQ(missing, "В шрифте есть все символы диапазона.");

  // Every drawing page shows the fill and says whether the printer keeps its
  // code; Next on the last one saves.
  const TFontDots font(QFont(Mono), 3, Cp866());
  std::vector<int> shownLeft;
  Click("bOk");
  const QString pageNotice = Control<QLabel>("lAdjacent")->text();
  for (int code = 128; code <= 241; ++code) {
    ASSERT_EQ(ShownCode(), code);
    const bool pseudographic = code >= 176 && code <= 223;
    if (Control<QCheckBox>("cbLeftToPrinter")->isChecked()) shownLeft.push_back(code);
    EXPECT_EQ(Control<TDotGrid>("imageSymbol")->Dots(),
              pseudographic ? TDots{} : font.Dots(code).value())
        << code;
    Click("bOk");
  }
  const QString finalNotice = Control<QLabel>("lNotice")->text();
  Click("bOk");

  std::vector<int> pseudographics;
  for (int code = 176; code <= 223; ++code) pseudographics.push_back(code);
  EXPECT_EQ(shownLeft, pseudographics);
  const std::string notice =
      "Без команды ESC : 0 0 0 коды, оставленные принтеру, напечатаются не его символами, а тем, "
      "что окажется в его памяти.";
  EXPECT_TRUE(pageNotice.startsWith(QString::fromStdString(notice))) << pageNotice.toStdString();
  EXPECT_TRUE(finalNotice.contains(QString::fromStdString(notice))) << finalNotice.toStdString();

  // Two blocks: the letters below the box drawing and those above it.
  const std::string bytes = ReadFileBytes(FontFile);
  EXPECT_EQ(bytes.size(), 11u + 2 + 12 * 48 + 3 + 2 + 12 * 18);
  const TDownloadFont file = ReadDownloadFile(FontFile);
  EXPECT_EQ(file.FirstCode, 128);
  EXPECT_EQ(file.LastCode, 241);
  for (int code = 128; code <= 241; ++code) {
    EXPECT_EQ(file.Defines(code), code < 176 || code > 223) << code;
  }
}

}  // namespace

namespace {

// A PSF 2 font of one glyph, А, 8 by 8.
std::string TinyPsf2() {
  auto le32 = [](std::uint32_t v) {
    std::string bytes;
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
    return bytes;
  };
  return "\x72\xB5\x4A\x86" + le32(0) + le32(32) + le32(1) + le32(1) + le32(8) + le32(8) + le32(8) +
         std::string("\x38\x6C\xC6\xFE\xC6\xC6\xC6\x00", 8) + "\xD0\x90\xFF";
}

}  // namespace

// The file's field takes a name typed into it: Enter reads the file and makes
// it the source, and fills nothing yet; a file that is no font says so.
TEST(FontFillDialog, AFileNameTypedIntoItsFieldIsReadOnEnter) {
  TTempDir dir;
  const std::string name = dir / "шрифт.psfu";
  WriteFileBytes(name, TinyPsf2());
  WriteFileBytes(dir / "junk.psf", "junk");
  TFontDocument document;
  document.SetRange(128, 129);
  TfrmFontFill dialog(document);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  auto* edit = Child<QLineEdit>(&dialog, "editFontFile");
  auto* fromFile = Child<QCheckBox>(&dialog, "cbFontFile");
  EXPECT_FALSE(edit->isReadOnly());
  const auto type = [&](const std::string& text) {
    edit->setFocus();
    edit->setText(QString::fromStdString(text));
    QTest::keyClick(edit, Qt::Key_Return);
  };
  type(dir / "junk.psf");
  EXPECT_TRUE(Child<QLabel>(&dialog, "lFontFileError")->isVisibleTo(&dialog));
  EXPECT_FALSE(fromFile->isChecked());
  type(name);
  EXPECT_FALSE(Child<QLabel>(&dialog, "lFontFileError")->isVisibleTo(&dialog));
  EXPECT_TRUE(fromFile->isChecked());
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), 0);
  EXPECT_EQ(document.Symbols().ForCode(128).Dots, TDots{}) << "Enter in the field fills nothing";
  EXPECT_FALSE(Child<QLabel>(&dialog, "lMissing")->text().contains("пересчитан"));

  // A console font of 16 rows is scaled, and the dialog says what that costs.
  std::string tall = std::string("\x36\x04\x00\x10", 4) + std::string(256 * 16, '\0');
  tall.replace(4 + 128 * 16 + 2, 12, std::string(12, '\x7E'));
  WriteFileBytes(dir / "tall.psf", tall);
  type(dir / "tall.psf");
  EXPECT_TRUE(Child<QLabel>(&dialog, "lMissing")
                  ->text()
                  .contains("\nШрифт «" + QString::fromStdString(dir / "tall.psf") +
                            "» высотой 16 строк пересчитан на 8 строк"));
  type(name);
  Child<QPushButton>(&dialog, "bFill")->click();
  EXPECT_NE(document.Symbols().ForCode(128).Dots, TDots{});
}

TEST(FontFillDialog, AFontFileIsASourceAndAFileThatIsNoFontChangesNothing) {
  TTempDir dir;
  WriteFileBytes(dir / "a.psfu", TinyPsf2());
  WriteFileBytes(dir / "junk.psf", "junk");
  TFontDocument document;
  document.SetRange(128, 129);
  TfrmFontFill dialog(document);
  const TSymbolList& symbols = document.Symbols();
  Child<QFontComboBox>(&dialog, "comboFont")->setCurrentFont(QFont(Mono));
  const TDots installed = TFontDots(QFont(Mono), 3, Cp866()).Dots(128).value();

  // Not a font: said under the line, naming the file; the installed font stays the source.
  EXPECT_FALSE(dialog.UseFontFile(QString::fromStdString(dir / "junk.psf")));
  EXPECT_TRUE(Child<QLabel>(&dialog, "lFontFileError")->isVisibleTo(&dialog));
  EXPECT_EQ(Child<QLabel>(&dialog, "lFontFileError")->text().toStdString(),
            "Файл «" + dir / "junk.psf" + "» не является шрифтом PSF или BDF: неизвестный формат");
  EXPECT_FALSE(Child<QCheckBox>(&dialog, "cbFontFile")->isChecked());
  EXPECT_TRUE(Child<QFontComboBox>(&dialog, "comboFont")->isEnabled());

  ASSERT_TRUE(dialog.UseFontFile(QString::fromStdString(dir / "a.psfu")));
  EXPECT_FALSE(Child<QLabel>(&dialog, "lFontFileError")->isVisibleTo(&dialog));
  EXPECT_TRUE(Child<QCheckBox>(&dialog, "cbFontFile")->isChecked());
  EXPECT_FALSE(Child<QFontComboBox>(&dialog, "comboFont")->isEnabled());
  EXPECT_FALSE(Child<QSpinBox>(&dialog, "seditBaseline")->isEnabled())
      << "8 rows lie on the grid as they are";
  EXPECT_TRUE(Child<QLabel>(&dialog, "lMissing")
                  ->text()
                  .startsWith("Символов, которых нет в шрифте: 1 из 2."))
      << "the file has no Б";
  EXPECT_TRUE(Child<QLabel>(&dialog, "lMissing")->text().endsWith(": код 129."));
  // A second bad file leaves the good one the source, and its name in the field.
  EXPECT_FALSE(dialog.UseFontFile(QString::fromStdString(dir / "missing.psf")));
  EXPECT_TRUE(Child<QCheckBox>(&dialog, "cbFontFile")->isChecked());
  EXPECT_EQ(Child<QLineEdit>(&dialog, "editFontFile")->text().toStdString(), dir / "a.psfu");
  EXPECT_TRUE(Child<QLabel>(&dialog, "lFontFileError")->text().contains("missing.psf"));
  Child<QPushButton>(&dialog, "bFill")->click();
  const TDots fromFile = symbols.ForCode(128).Dots;
  EXPECT_NE(fromFile, TDots{});
  EXPECT_NE(fromFile, installed);
  EXPECT_EQ(symbols.ForCode(129).Dots, TDots{}) << "a character the font lacks stays blank";

  // Unchecked, the installed font is the source again; what the file drew
  // is in the document now, and replacing it is asked first.
  Child<QCheckBox>(&dialog, "cbFontFile")->click();
  EXPECT_TRUE(Child<QFontComboBox>(&dialog, "comboFont")->isEnabled());
  QString question;
  {
    TModalAnswers answers;
    answers.When<QMessageBox>(Answer("Да", &question));
    Child<QPushButton>(&dialog, "bFillAll")->click();
  }
  EXPECT_EQ(question, "Заменить уже нарисованные символы?");
  EXPECT_EQ(symbols.ForCode(128).Dots, installed);
}

/*
 * Sends keys, mouse events, clipboard text, menu choices and accessibility calls to the drawing
 * page and checks that they lead to the same dots. Page writes an edit into the record bound by
 * SetCurrSymbol, Grid shows it, and SymbolChanged is emitted once per real change, so most tests
 * compare the record, the grid and the signal count. Columns run 1..11 from the left and rows 8..1
 * from the top; the cursor starts at the top left, (1, 8). The last test runs the whole wizard to
 * see that history belongs to a character and that edits reach the file.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QClipboard>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "DotGrid.h"
#include "FontBytes.h"
#include "Symbol.h"
#include "WizardUi.h"

namespace {

// The colour in which the grid paints a set dot.
const QColor Red(255, 0, 0);

// The drawing page shown and active, the grid focused.
class GridKeys : public ::testing::Test {
 protected:
  // A widget has the focus only while its window is active, so the page is shown and activated
  // before FocusFirst. The check is an EXPECT because ASSERT macros return, which a constructor
  // does not allow.
  GridKeys() {
    Page.SetCurrSymbol(Record);
    Page.show();
    Page.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Page));
    Page.FocusFirst();
  }

  void Press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(Grid, key, mods);
  }
  void Bind(const TDots& dots) {
    // The dots change behind the page's back, so the record is bound again to make the grid show
    // them. Binding emits no SymbolChanged.
    Record.Dots = dots;
    Page.SetCurrSymbol(Record);
  }
  // Both pictures are brought to the same format, so that Screen and Plain can be compared pixel
  // by pixel.
  QImage Screen() const { return Grid->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // A grid with these dots and without the focus, as it shows them.
  static QImage Plain(const TDots& dots) {
    TDotGrid grid;
    grid.SetDots(dots);
    return grid.grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  // Declared before Page, so the record outlives the page that writes into it. Grid and Changes
  // come after Page because their initializers use it.
  TESymbol Record{65};
  TfrmSymbol Page{Cp866()};
  TDotGrid* Grid = Child<TDotGrid>(&Page, "imageSymbol");
  QSignalSpy Changes{&Page, &TfrmSymbol::SymbolChanged};
};

TEST_F(GridKeys, GridIsFirstInTheTabOrderAndHasTheFocus) {
  EXPECT_TRUE(Grid->hasFocus());
  EXPECT_EQ(TabChain(Grid), (std::vector<QString>{"imageSymbol", "listSymbols", "bOk", "bExit",
                                                  "Button1", "cbLeftToPrinter"}));
}

TEST_F(GridKeys, ArrowsAndSpaceDrawAsClicksDo) {
  Press(Qt::Key_Down);
  Press(Qt::Key_Right);
  Press(Qt::Key_Right);  // column 3, row 7
  for (Qt::Key key : {Qt::Key_Space, Qt::Key_Right, Qt::Key_Space, Qt::Key_Right, Qt::Key_Space,
                      Qt::Key_Left, Qt::Key_Space}) {
    Press(key);
  }
  TDotGrid clicked;
  // x = 30, 40 and 50 are the centres of columns 3, 4 and 5, and y = 30 is row 7. The second click
  // at 40 clears column 4 again, as the last Space did.
  for (int x : {30, 40, 50, 40}) {
    QTest::mouseClick(&clicked, Qt::LeftButton, Qt::NoModifier, QPoint(x, 30));
  }
  EXPECT_EQ(Record.Dots, Dots({{3, 7}, {5, 7}}));
  EXPECT_EQ(Record.Dots, clicked.Dots());
  EXPECT_EQ(Grid->Dots(), Record.Dots);
  // One signal for each Space; moving the cursor is not a change.
  EXPECT_EQ(Changes.count(), 4);

  // The cursor stops at the edges.
  for (int i = 0; i < 12; ++i) Press(Qt::Key_Left);
  // More presses than the grid has steps, so a cursor that wrapped would be found out: from column
  // 1, twelve steps right would end in column 2, not 11.
  for (int i = 0; i < 9; ++i) Press(Qt::Key_Up);
  EXPECT_EQ(std::pair(Grid->CursorCol(), Grid->CursorRow()), std::pair(1, 8));
  for (int i = 0; i < 12; ++i) Press(Qt::Key_Right);
  for (int i = 0; i < 9; ++i) Press(Qt::Key_Down);
  // The cursor must stand at (11, 1), so the dot that appears there proves both stops.
  Press(Qt::Key_Space);
  EXPECT_EQ(Record.Dots, Dots({{3, 7}, {5, 7}, {11, 1}}));
}

TEST_F(GridKeys, CursorRingIsDrawnOverThePictureNotIntoIt) {
  Press(Qt::Key_Down);
  Press(Qt::Key_Right);  // column 2, row 7: its box is 10..29 x 20..39
  // A ring round the dot: its top and bottom lie on the box's top and bottom rows.
  const QColor frame = Page.palette().color(QPalette::Highlight);
  EXPECT_EQ(Screen().pixelColor(20, 21), frame);
  EXPECT_EQ(Screen().pixelColor(20, 38), frame);

  // The dots beside the cursor's, which overlap its box by half, still show
  // as set dots under its ring, whether the cursor's own dot is set or not.
  const QImage grid = Plain(TDots{});
  for (const TDots& dots : {Dots({{1, 7}, {3, 7}}), Dots({{1, 7}, {2, 7}, {3, 7}})}) {
    Bind(dots);
    // Shows what the neighbours alone look like, without the cursor's dot or its ring.
    const QImage neighbours = Plain(Dots({{1, 7}, {3, 7}}));
    const QImage screen = Screen();
    int red = 0;
    int shown = 0;
    for (int y = 0; y < grid.height(); ++y) {
      for (int x = 0; x < grid.width(); ++x) {
        // Picks the pixels that the neighbours turn red, leaving out what is red on an empty grid.
        if (neighbours.pixelColor(x, y) == Red && grid.pixelColor(x, y) != Red) {
          ++red;
          shown += screen.pixelColor(x, y) == Red;
        }
      }
    }
    // The ring and the cursor's own dot may cover some of these pixels, but not half. The strict
    // comparison also fails if no red pixel was found, since 0 > 0 is false.
    EXPECT_GT(shown, red / 2);
    // Columns 1 and 3 of row 7 are centred at x = 10 and 30, y = 30: their far halves show.
    for (const QPoint far : {QPoint(5, 30), QPoint(35, 30)}) {
      EXPECT_EQ(screen.pixelColor(far), Red);
    }
    EXPECT_EQ(screen.pixelColor(20, 21), frame);
    EXPECT_EQ(screen.pixelColor(20, 30), Plain(dots).pixelColor(20, 30))
        << "inside the ring the dot shows";
  }

  // Tab takes the focus to the next control, and the ring has to go with it.
  Press(Qt::Key_Tab);
  EXPECT_EQ(Screen(), Plain(Grid->Dots())) << "no frame without the focus";
}

TEST_F(GridKeys, ADragPaintsOrErasesEveryDotPassedAsOneUndoStep) {
  // A lambda can't capture a member by itself, so the pointer is copied to a local.
  TDotGrid* grid = Grid;
  // Points of the picture: column c, row r at ((c - 1) * 10 + 5, (8 - r) * 20 + 10).
  auto drag = [grid](std::vector<QPoint> points, QPoint release) {
    // The first point is the press and the rest are moves; the release point is given apart, as it
    // may lie outside the grid.
    QTest::mousePress(grid, Qt::LeftButton, Qt::NoModifier, points.front());
    for (std::size_t i = 1; i < points.size(); ++i) QTest::mouseMove(grid, points[i]);
    QTest::mouseRelease(grid, Qt::LeftButton, Qt::NoModifier, release);
  };
  // Painting along row 8; a quick drag skips no dot on the way.
  drag({{5, 10}, {15, 10}, {45, 12}}, {45, 12});
  // The moves touched only columns 1, 2 and 5, so 3 and 4 must be filled in between.
  const TDots row8 = Dots({{1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 8}});
  EXPECT_EQ(Record.Dots, row8);

  // Starting on a set dot erases, down column 3 and out of the grid.
  drag({{25, 10}, {25, 30}, {25, 50}, {25, 400}}, {25, 400});
  // The press on the set dot (3, 8) decides for the whole stroke: rows 7 and 6 were empty and stay
  // empty rather than being toggled on.
  const TDots erased = Dots({{1, 8}, {2, 8}, {4, 8}, {5, 8}});
  EXPECT_EQ(Record.Dots, erased);

  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Record.Dots, row8) << "one stroke, one undo step";
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Record.Dots, TDots{});
  Press(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Record.Dots, row8);

  // Moves within the pressed dot are a click; a press released outside the
  // grid that entered no other dot changes nothing.
  drag({{105, 150}, {108, 155}, {112, 148}}, {112, 148});
  EXPECT_EQ(Record.Dots, Dots({{1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 8}, {11, 1}}));
  // Dot (11, 1) is set by now, so a stroke would have erased it and a click would have cleared it;
  // leaving the grid cancels both.
  drag({{105, 150}, {118, 150}, {400, 150}}, {400, 150});
  EXPECT_EQ(Record.Dots, Dots({{1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 8}, {11, 1}}));
}

TEST_F(GridKeys, DeleteAndShiftsRepaintTheWholeCharacter) {
  struct Case {
    TDots Start;
    Qt::Key Key;
    Qt::KeyboardModifiers Mods;
    TDots Expected;
  };
  // Dot (1, 1) touches the left and bottom edges, so this drawing can move right and up but not
  // left or down.
  const TDots drawing = Dots({{3, 5}, {4, 5}, {1, 1}});
  const Case cases[] = {
      {drawing, Qt::Key_Delete, Qt::NoModifier, TDots{}},
      {drawing, Qt::Key_Right, Qt::ControlModifier, Dots({{4, 5}, {5, 5}, {2, 1}})},
      {drawing, Qt::Key_Up, Qt::ControlModifier, Dots({{3, 6}, {4, 6}, {1, 2}})},
      {Dots({{5, 8}, {6, 4}}), Qt::Key_Down, Qt::ControlModifier, Dots({{5, 7}, {6, 3}})},
      {Dots({{5, 8}, {6, 4}}), Qt::Key_Left, Qt::ControlModifier, Dots({{4, 8}, {5, 4}})},
      // Shifts that would push a set dot off the grid, and a clear of nothing.
      {drawing, Qt::Key_Left, Qt::ControlModifier, drawing},
      {drawing, Qt::Key_Down, Qt::ControlModifier, drawing},
      {Dots({{11, 4}}), Qt::Key_Right, Qt::ControlModifier, Dots({{11, 4}})},
      {Dots({{2, 8}}), Qt::Key_Up, Qt::ControlModifier, Dots({{2, 8}})},
      {TDots{}, Qt::Key_Delete, Qt::NoModifier, TDots{}},
  };
  for (const Case& c : cases) {
    Bind(c.Start);
    Changes.clear();
    Press(c.Key, c.Mods);
    // A shift moves the whole drawing or nothing: with (1, 1) in the way, (3, 5) and (4, 5) stay
    // put as well.
    EXPECT_EQ(Record.Dots, c.Expected) << c.Key;
    EXPECT_EQ(Grid->Dots(), c.Expected) << c.Key;
    // A command that alters nothing must stay silent, or an untouched font would count as
    // modified.
    EXPECT_EQ(Changes.count(), c.Start == c.Expected ? 0 : 1) << c.Key;
  }
}

TEST_F(GridKeys, UndoAndRedoStepThroughDotChanges) {
  // The drawing after each step, numbered from the empty grid, so that undo and redo can be
  // checked by index.
  const TDots states[] = {TDots{}, Dots({{1, 8}}), Dots({{1, 8}, {6, 1}}), Dots({{2, 8}, {7, 1}})};
  Press(Qt::Key_Space);  // (1, 8)
  QTest::mouseClick(Grid, Qt::RightButton, Qt::NoModifier, QPoint(60, 150));
  Press(Qt::Key_Down, Qt::ControlModifier);  // stopped by row 1: no change, no history
  EXPECT_EQ(Record.Dots, states[2]);
  Press(Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(Record.Dots, states[3]);
  // Three changes were recorded, so the fourth undo finds no history and leaves the empty grid
  // alone.
  for (int i : {2, 1, 0, 0}) {
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Record.Dots, states[i]) << "undo to " << i;
    EXPECT_EQ(Grid->Dots(), states[i]) << i;
  }
  Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Record.Dots, states[1]);
  Press(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Record.Dots, states[2]);
  EXPECT_EQ(Grid->Dots(), states[2]);
  // The cursor is still at (1, 8), as the right click didn't move it, so Space clears that dot and
  // only (6, 1) remains.
  Press(Qt::Key_Space);  // a new change drops what could be redone
  Press(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Record.Dots, Dots({{6, 1}}));
  // Three edits, three undos, two redos and the last Space make nine; the stopped shift, the undo
  // on empty history and the dropped redo add none.
  EXPECT_EQ(Changes.count(), 9);

  Page.ResetHistory();
  Press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Record.Dots, Dots({{6, 1}})) << "a new pass starts without history";
}

TEST_F(GridKeys, CopyAndPasteThroughTheClipboard) {
  Bind(Dots({{1, 8}, {3, 5}, {11, 1}}));
  Press(Qt::Key_C, Qt::ControlModifier);
  const QString copied = QGuiApplication::clipboard()->text();
  // Eight lines of eleven characters with row 8 on top: (3, 5) is the third character of the
  // fourth line.
  EXPECT_EQ(copied,
            "#..........\n...........\n...........\n..#........\n"
            "...........\n...........\n...........\n..........#\n");
  EXPECT_EQ(Changes.count(), 0);

  TESymbol other(66);
  Page.SetCurrSymbol(other);
  // Spaces at line ends and CRLF, such as other programs may add, must not get in the way of a
  // paste.
  QGuiApplication::clipboard()->setText(QString(copied).replace("\n", "  \r\n"));
  Press(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(other.Dots, Record.Dots);
  EXPECT_EQ(Grid->Dots(), Record.Dots);
  EXPECT_EQ(Changes.count(), 1);

  QStringList Messages;
  // In turn: nothing, a word, a ninth line, a line of twelve columns and a text of twenty million
  // line breaks.
  for (const QString& bad : {QString(), QString("привет"), copied + "#",
                             QString(copied).replace(0, 1, "##"), QString(20'000'000, '\n')}) {
    QGuiApplication::clipboard()->setText(bad);
    QString message;
    {
      TModalAnswers answers;
      answers.When<QMessageBox>(Accept(&message));
      Press(Qt::Key_V, Qt::ControlModifier);
    }
    Messages << message;
  }
  // A refused paste shows its message and leaves the dots, with no further signal.
  EXPECT_EQ(other.Dots, Record.Dots);
  EXPECT_EQ(Changes.count(), 1);
  ASSERT_EQ(Messages.size(), 5);
  EXPECT_TRUE(Messages[0].startsWith("В буфере обмена нет символа")) << Messages[0].toStdString();
  EXPECT_TRUE(Messages[4].startsWith("В буфере обмена нет символа: текст слишком длинный"))
      << Messages[4].toStdString();

  // Text art smaller than the grid goes to the bottom left.
  QGuiApplication::clipboard()->setText("X█\n*_");
  // X, █ and * count as set and _ as empty. The second line lands on row 1, so the first becomes
  // row 2.
  Press(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(other.Dots, Dots({{1, 2}, {2, 2}, {1, 1}}));
}

// Runs `act` on the popup menu once it is open.
void OnPopupMenu(std::function<void(QMenu*)> act) {
  // Call this before the event that opens the menu: the menu runs its own event loop, so the
  // sender gets control back only after it closes. The timer looks for the popup every 5 ms from
  // inside that loop.
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      timer->deleteLater();
      // Stopped before acting, so that events handled during act can't start it a second time.
      timer->stop();
      act(menu);
    }
  });
  timer->start(5);
}

TEST_F(GridKeys, ContextMenuOpensFromTheKeyboardOnly) {
  Bind(Dots({{4, 4}}));
  QStringList texts;
  OnPopupMenu([&](QMenu* menu) {
    for (QAction* a : menu->actions()) {
      // As the menu shows it: its keys after a tab, else its first key.
      if (a->isSeparator()) continue;
      // An action with several shortcuts carries them in its text after the tab. One with no
      // shortcut ends in a bare space, as "Оставить символ принтера " does below.
      texts << (a->text().contains('\t') ? a->text().replace('\t', ' ')
                                         : a->text() + " " + a->shortcut().toString());
    }
    for (QAction* a : menu->actions()) {
      if (a->text() == "Сдвинуть вправо") menu->setActiveAction(a);
    }
    // Return runs the active action and closes the menu, which lets the Press below return.
    QTest::keyClick(menu, Qt::Key_Return);
  });
  Press(Qt::Key_F10, Qt::ShiftModifier);
  EXPECT_EQ(texts,
            (QStringList{
                "Отменить Ctrl+Z", "Повторить Ctrl+Shift+Z, Ctrl+Y", "Копировать символ Ctrl+C",
                "Вставить символ Ctrl+V", "Очистить символ Del", "Сдвинуть влево Ctrl+Left",
                "Сдвинуть вправо Ctrl+Right", "Сдвинуть вверх Ctrl+Up", "Сдвинуть вниз Ctrl+Down",
                "Оставить символ принтера ", "Предыдущий символ PgUp", "Следующий символ PgDown",
                "Первый символ Ctrl+Home", "Последний символ Ctrl+End", "Перейти к коду… Ctrl+G",
                "Сохранить шрифт Ctrl+S"}));
  // The chosen shift moved (4, 4) one column to the right.
  EXPECT_EQ(Record.Dots, Dots({{5, 4}}));

  // The Menu key reaches the grid as a keyboard context-menu event.
  bool undoEnabled = false;
  OnPopupMenu([&](QMenu* menu) {
    undoEnabled = menu->actions().front()->isEnabled();
    menu->actions().front()->trigger();
    // trigger() runs the action but leaves the popup open, so it has to be closed for sendEvent to
    // return.
    menu->close();
  });
  QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(0, 0), QPoint(0, 0));
  QApplication::sendEvent(Grid, &menuKey);
  EXPECT_TRUE(undoEnabled);
  EXPECT_EQ(Record.Dots, Dots({{4, 4}}));

  // A right-button press asks for a menu too; it only draws.
  QContextMenuEvent rightButton(QContextMenuEvent::Mouse, QPoint(30, 70), QPoint(30, 70));
  QApplication::sendEvent(Grid, &rightButton);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  // y = 70 lies in row 5 and x = 30 in column 3, so the right click sets (3, 5).
  QTest::mouseClick(Grid, Qt::RightButton, Qt::NoModifier, QPoint(30, 70));
  EXPECT_EQ(Record.Dots, Dots({{4, 4}, {3, 5}}));
}

TEST_F(GridKeys, AssistiveTechnologySeesATableOfDots) {
  QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(Grid);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->role(), QAccessible::Table);
  EXPECT_EQ(grid->text(QAccessible::Name), "Сетка точек символа");
  QAccessibleTableInterface* table = grid->tableInterface();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->rowCount(), 8);
  EXPECT_EQ(table->columnCount(), 11);
  EXPECT_EQ(grid->childCount(), 88);

  // Table indexes start at zero from the top left, so index 3 is row 8 - 3 = 5 and index 2 is
  // column 3.
  QAccessibleInterface* cell = table->cellAt(3, 2);  // the top row is row 8
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->text(QAccessible::Name), "Столбец 3, строка 5");
  EXPECT_EQ(cell->role(), QAccessible::Cell);
  EXPECT_EQ(grid->child(3 * 11 + 2), cell);
  // Children are numbered along the rows, so this cell is 3 * 11 + 2 = 35. Comparing pointers
  // requires the grid to hand out the same interface for a cell each time.
  EXPECT_EQ(grid->indexOfChild(cell), 3 * 11 + 2);
  EXPECT_EQ(cell->tableCellInterface()->table(), grid);
  EXPECT_TRUE(cell->state().checkable);
  EXPECT_FALSE(cell->state().checked);

  QTest::mouseClick(Grid, Qt::LeftButton, Qt::NoModifier, QPoint(30, 70));
  // The interface obtained before the click reports the new state, so it reads the grid rather
  // than a copy.
  EXPECT_TRUE(cell->state().checked);

  // Toggling through assistive technology takes the keyboard's path.
  cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_FALSE(cell->state().checked);
  EXPECT_EQ(Record.Dots, TDots{});
  Press(Qt::Key_Z, Qt::ControlModifier);
  // Undo brings the dot back, so the toggle went into the same history as a key press.
  EXPECT_TRUE(cell->state().checked);

  // The cursor is the focused cell.
  Press(Qt::Key_Down);
  // Neither the click nor the toggle moved the cursor from (1, 8), so one Down puts it on row 7,
  // table index 1.
  QAccessibleInterface* cursor = table->cellAt(1, 0);
  EXPECT_EQ(cursor->text(QAccessible::Name), "Столбец 1, строка 7");
  EXPECT_EQ(grid->focusChild(), cursor);
  EXPECT_TRUE(cursor->state().focused);
  EXPECT_FALSE(cell->state().focused);
  // rect() and childAt() both use screen coordinates, so a cell's centre must lead back to that
  // cell.
  EXPECT_EQ(grid->childAt(cursor->rect().center().x(), cursor->rect().center().y()), cursor);
}

using DrawingPassKeys = TWizardUi;

TEST_F(DrawingPassKeys, EachCharacterKeepsItsOwnHistoryAndCommandsReachTheFile) {
  // Keys are meant for the focused control, which needs an active window.
  Window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
  Start(65, 66);
  QSignalSpy changes(SymbolPage(), SIGNAL(SymbolChanged()));
  auto* grid = Control<TDotGrid>("imageSymbol");
  Key(Qt::Key_Space);  // 65: (1, 8)
  Key(Qt::Key_Return);
  ASSERT_EQ(ShownCode(), 66);
  EXPECT_FALSE(grid->IsSet(1, 8));
  Key(Qt::Key_Right);
  Key(Qt::Key_Space);  // (2, 8)
  Key(Qt::Key_Right);
  Key(Qt::Key_Space);  // (3, 8)
  // Leaves one step of 66 to redo, which the visit to 65 below must not disturb.
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(grid->IsSet(3, 8));
  QGuiApplication::clipboard()->setText("не символ");
  QString message;
  {
    TModalAnswers answers;
    answers.When<QMessageBox>(Accept(&message));
    Key(Qt::Key_V, Qt::ControlModifier);
  }
  EXPECT_TRUE(message.startsWith("В буфере обмена нет символа")) << message.toStdString();
  // The refused paste left the drawing alone; the redo further down shows that it left the history
  // alone too.
  EXPECT_TRUE(grid->IsSet(2, 8));
  Click("Button1");
  ASSERT_EQ(ShownCode(), 65);
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(grid->IsSet(1, 8));
  // 65 has nothing more to undo, and this press must not reach the changes of 66.
  Key(Qt::Key_Z, Qt::ControlModifier);
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_TRUE(grid->IsSet(1, 8));
  Key(Qt::Key_Right, Qt::ControlModifier);  // now (2, 8)
  Click("bOk");
  // Redoes the step undone before leaving 66, so its history survived the edits and undos on 65.
  Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(grid->IsSet(3, 8));
  Click("bOk");
  Click("bOk");
  // Three dots drawn, two undos that had something to undo, two redos and one shift make eight.
  EXPECT_EQ(changes.count(), 8);
  const std::string file = ReadFileBytes(FontFile);
  // Stops the test here on a wrong size, since substr throws when its start lies beyond the end.
  ASSERT_EQ(file.size(), FontFileSize(2));
  // Twelve bytes a character, the last eleven being columns 1 to 11: 65 has row 8 set in column 2,
  // and 66 in columns 2 and 3.
  EXPECT_EQ(file.substr(FirstDefinition), Bytes({0x14, 0, 0x80, 0,    0, 0, 0, 0, 0, 0, 0, 0,  //
                                                 0x14, 0, 0x80, 0x80, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Closed.count(), 1);
}

}  // namespace

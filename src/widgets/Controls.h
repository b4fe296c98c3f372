#pragma once

#include <QString>
#include <Qt>
#include <initializer_list>

class QBoxLayout;
class QCheckBox;
class QDialog;
class QFrame;
class QHBoxLayout;
class QScrollArea;
class QLabel;
class QPushButton;
class QWidget;

// The controls every page and dialog builds the same way: named, so that
// the tests and assistive technology find them by the names the pages use.

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text = {});
// A label for a text that may run over lines: it wraps, and stays at the
// top left of the room it gets.
QLabel* MakeNote(QWidget* parent, const char* name, const QString& text = {});
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text);
QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& text,
                        bool checked = false);
// The line under a page's first text.
QFrame* MakeBevel(QWidget* parent);
// Room for a few lines of notes that wrap to the page, and scroll when there
// are more, so that the page keeps its size whatever they say.
QScrollArea* MakeNoteArea(QWidget* parent, const char* name, QWidget* notes, int lines);

// The row of buttons at the foot of a page or dialog: `left` at its left end,
// `right` at its right end, and between them the room, or `middle` taking it.
QHBoxLayout* ButtonRow(std::initializer_list<QWidget*> left, std::initializer_list<QWidget*> right,
                       QWidget* middle = nullptr);

// Tab goes from each control to the next in this order.
void SetTabOrder(std::initializer_list<QWidget*> order);

// Widens a dialog's layout, if need be, so that the desktop's title bar
// shows its whole title beside the bar's buttons, whose sizes Qt cannot know:
// room is kept for them, and the dialog's font, bold, stands for the bar's.
// Call it once the title is set.
void KeepTitleWhole(QDialog* dialog, QBoxLayout* layout);

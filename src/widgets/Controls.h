#pragma once

#include <QString>
#include <Qt>
#include <initializer_list>

class QCheckBox;
class QFrame;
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

// Tab goes from each control to the next in this order.
void SetTabOrder(std::initializer_list<QWidget*> order);

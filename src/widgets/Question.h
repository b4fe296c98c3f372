#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// A question to the user, answered with one of its buttons.
struct TQuestion {
  QString Text;
  QString Details;  // a second paragraph, if any
  QStringList Buttons;
  int Default = 0;  // the button Enter presses
  int Escape = -1;  // the button Esc and the close box press; -1: the last one
};

// Asks in a message box over `parent`; returns the index of the button pressed.
int Ask(QWidget* parent, const QString& title, const TQuestion& question);

/*
 * Builds a modal message box from a TQuestion and turns the button pressed back into its index, by
 * keeping the buttons in the order of the texts.
 */
#include "Question.h"

#include <QMessageBox>
#include <QPushButton>
#include <vector>

int Ask(QWidget* parent, const QString& title, const TQuestion& question) {
  QMessageBox box(QMessageBox::Question, title, question.Text, QMessageBox::NoButton, parent);
  box.setInformativeText(question.Details);
  std::vector<QPushButton*> buttons;
  for (const QString& text : question.Buttons) {
    // The role only places the button; the answer is which one was pressed.
    buttons.push_back(box.addButton(text, QMessageBox::ActionRole));
  }
  const int escape = question.Escape >= 0 ? question.Escape : question.Buttons.size() - 1;
  // at() throws for an index outside the buttons, so an empty list ends here.
  box.setDefaultButton(buttons.at(question.Default));
  box.setEscapeButton(buttons.at(escape));
  box.exec();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (box.clickedButton() == buttons[i]) return static_cast<int>(i);
  }
  return escape;
}

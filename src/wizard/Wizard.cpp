/*
 * Runs the wizard window as a thin view over a pass: a button or key calls one step of the pass,
 * then ShowPass compares where the pass stands with what was shown last and changes only what
 * differs. Questions and errors come back the other way, through the host methods that the pass
 * and the file code call on the window. The document belongs to the window and is shared by
 * reference with both of them and with the recovery keeper. The keeper exists only after
 * KeepRecoveryCopies, so calls to it from elsewhere check for null first.
 */
#include "Wizard.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QDateTime>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <numeric>
#include <utility>

#include "FileName.h"
#include "Guard.h"
#include "PathLabel.h"
#include "Question.h"
#include "Settings.h"
#include "Symbol.h"
#include "TestLine.h"

namespace {

const char* const LastFontKey = "Font/Last";

}  // namespace

// Pass and Files keep to the order of the members in the class: Document is declared before them,
// and Pass before Files, so each is built before it is handed on.
TfrmWizard::TfrmWizard(TSpoolerSource spooler, QWidget* parent)
    : QDialog(parent),
      Pass(*this, Document),
      Files(Document, Pass, *this),
      Spooler(std::move(spooler)) {
  setObjectName("frmWizard");
  frmFileName = new TfrmFileName(Document, Files, Spooler);
  CurrentPage = frmFileName;
  // One page shown at a time, and the window as big as it: a hidden page
  // takes no room. The other pages are built when a pass first needs them,
  // for the setup page is all a start shows.
  Pages = new QVBoxLayout(this);
  Pages->setSizeConstraint(QLayout::SetFixedSize);
  // The layout belongs to the window, so a page added to it becomes the window's child and is
  // deleted with it. The same goes for the pages added later.
  Pages->addWidget(frmFileName);

  connect(frmFileName, &TfrmFileName::NextClicked, this, Guarded([this] { frmFileNameNext(); }));
  connect(frmFileName, &TfrmFileName::ExitClicked, this, Stepping(&TWizardPass::Exit));
  connect(frmFileName, &TfrmFileName::FontChanged, this, Guarded([this] { FontChanged(); }));
  UpdateTitle();
}

// Builds the drawing page on the first call and returns the same one afterwards, so its signals
// are connected once.
TfrmSymbol* TfrmWizard::SymbolPage() {
  if (frmSymbol != nullptr) return frmSymbol;
  frmSymbol = new TfrmSymbol(Document.CodePage());
  // Given as a function, so that the notice follows the options and drawings as they stand at the
  // time of the call.
  frmSymbol->SetPrinterNotice([this] {
    return LeftToPrinterNotice(Document.Options(), Document.Symbols().AnyLeftToPrinter());
  });
  // The note may have been set before this page existed; ShowRecoveryNote only stored it then.
  frmSymbol->ShowRecoveryNote(RecoveryNote);
  // Hidden before it joins the layout: Qt shows a widget added to a visible window's layout unless
  // it was explicitly hidden.
  frmSymbol->hide();
  Pages->addWidget(frmSymbol);
  connect(frmSymbol, &TfrmSymbol::NextClicked, this, Stepping(&TWizardPass::Next));
  connect(frmSymbol, &TfrmSymbol::BackClicked, this, Stepping(&TWizardPass::Back));
  connect(frmSymbol, &TfrmSymbol::ExitClicked, this, Stepping(&TWizardPass::Exit));
  // GoTo ignores a code outside the range, and ShowPass then finds nothing to change.
  connect(frmSymbol, &TfrmSymbol::CodeChosen, this, Guarded([this](int code) {
            Pass.GoTo(code);
            ShowPass();
          }));
  connect(frmSymbol, &TfrmSymbol::SaveClicked, this, Guarded([this] { frmSymbolSave(); }));
  connect(frmSymbol, &TfrmSymbol::SymbolChanged, this, Guarded([this] { FontChanged(); }));
  return frmSymbol;
}

TfrmFinal* TfrmWizard::FinalPage() {
  if (frmFinal != nullptr) return frmFinal;
  frmFinal = new TfrmFinal(Spooler, Document);
  frmFinal->hide();
  Pages->addWidget(frmFinal);
  connect(frmFinal, &TfrmFinal::FinishClicked, this, Stepping(&TWizardPass::Exit));
  connect(frmFinal, &TfrmFinal::BackClicked, this, Stepping(&TWizardPass::Back));
  return frmFinal;
}

void TfrmWizard::ShowPage(QWidget* page) {
  page->show();
  // Pages not built yet are null here.
  for (QWidget* other : std::initializer_list<QWidget*>{frmFileName, frmSymbol, frmFinal}) {
    if (other != nullptr && other != page) other->hide();
  }
  // UpdateTitle takes its text from this page, so the title is refreshed after a page change, as
  // ShowPass does.
  CurrentPage = page;
  // The window takes the page's size now, before anything is painted or measured.
  Pages->activate();
  KeepOnScreen();
}

void TfrmWizard::KeepOnScreen() {
  // A page wider than the one before grows the window from where it stood.
  // It keeps its place, so that Next stays under the pointer, unless more
  // than its margin would leave the screen: then it is moved back onto it,
  // so that its buttons can be reached, its left and top edges first.
  if (!isVisible() || screen() == nullptr) return;
  const int margin = style()->pixelMetric(QStyle::PM_LayoutRightMargin);
  const QRect room = screen()->availableGeometry();
  const QRect frame = frameGeometry();
  // How far to move along one axis. With a margin of 9 and a room of 0..1919, a frame at
  // 1400..2000 passes 1928 and moves by 1919 - 2000 = -81. A frame at 0..2000 would then start at
  // -81, beyond the margin, so the second test puts its first edge back at 0 and the far end stays
  // outside.
  const auto by = [margin](int first, int last, int roomFirst, int roomLast) {
    int move = last > roomLast + margin ? roomLast - last : 0;
    if (first + move < roomFirst - margin) move = roomFirst - first;
    return move;
  };
  const QPoint move(by(frame.left(), frame.right(), room.left(), room.right()),
                    by(frame.top(), frame.bottom(), room.top(), room.bottom()));
  // The local variable hides QWidget::move, hence "this->". Both pos() and frameGeometry() include
  // the window frame, so the offset fits.
  if (!move.isNull()) this->move(pos() + move);
}

void TfrmWizard::ShowRecoveryNote(const QString& note) {
  RecoveryNote = note;
  if (frmSymbol != nullptr) frmSymbol->ShowRecoveryNote(note);
}

TfrmWizard::~TfrmWizard() = default;

void TfrmWizard::frmFileNameNext() {
  // The lock is taken before the first drawing page, so that it can say at once
  // when another program keeps this font's copy.
  if (Recovery) Recovery->Claim();
  // The resume code serves one Start only; later passes get 0, which leads to the first code of
  // the range.
  Pass.Start(std::exchange(ResumeCode, 0));
  // A refused start leaves the pass on the setup page, its reason already shown by ShowError.
  if (Pass.Page() != TWizardPage::Symbol) return;
  // Each character's undo history lasts for one pass.
  SymbolPage()->ResetHistory();
  const TSymbolList& symbols = Document.Symbols();
  std::vector<TSymbolState> characters;
  for (int code = symbols.FirstCode(); code <= symbols.LastCode(); ++code) {
    characters.push_back(StateOf(symbols.ForCode(code)));
  }
  // The page needs the whole range before ShowPass picks the current character from it. This is
  // also the one place where a drawing pass begins, so ShowSymbolPage can rely on frmSymbol being
  // built.
  frmSymbol->SetRange(symbols.FirstCode(), characters);
  ShowPass();
}

void TfrmWizard::frmSymbolSave() {
  if (Pass.Save()) {
    frmSymbol->ShowSaved(ShownAbsolutePath(Document.FileName()));
  }
  UpdateTitle();
}

// The step is a pointer to a member of the pass, so one handler serves Next, Back and Exit alike.
std::function<void()> TfrmWizard::Stepping(void (TWizardPass::*step)()) {
  return Guarded([this, step] {
    (Pass.*step)();
    ShowPass();
  });
}

// QDialog's own reject would hide the window without asking about unsaved drawings.
void TfrmWizard::reject() { Stepping (&TWizardPass::Exit)(); }

void TfrmWizard::closeEvent(QCloseEvent* event) {
  // Reached in two ways: from the close box, where the user is still to be asked, and from close()
  // in ShowPass, where the pass has already ended and a second question would be wrong. If the
  // pass has not ended after this, the user chose to stay or saving failed, and the window stays
  // open.
  if (Pass.Page() != TWizardPage::Ended) RunGuarded([this] { Pass.Exit(); });
  if (Pass.Page() != TWizardPage::Ended) {
    ShowPass();
    event->ignore();
    return;
  }
  event->accept();
  // Saved, let go or unchanged: nothing is left to write.
  if (Recovery) Recovery->Stop();
  emit Closed();
}

void TfrmWizard::ShowPass() {
  const TWizardPage page = Pass.Page();
  if (page != TWizardPage::Symbol && frmSymbol != nullptr) {
    // The list may change on the setup page: the drawing page must not keep a record.
    frmSymbol->ClearCurrSymbol();
    ShownCode = -1;
  }
  switch (page) {
    case TWizardPage::Setup:
      // Only on arrival, so that a step that stays on the page does not move the focus.
      if (ShownPage != TWizardPage::Setup) {
        ShowPage(frmFileName);
        frmFileName->FocusFirst();
      }
      break;
    case TWizardPage::Symbol:
      ShowSymbolPage();
      break;
    case TWizardPage::Final:
      if (ShownPage != TWizardPage::Final) {
        // The page is built once but may be reached after several saves, so it is filled again on
        // each arrival.
        FinalPage()->ShowSavedFont();
        ShowPage(frmFinal);
        frmFinal->FocusFirst();
      }
      break;
    case TWizardPage::Ended:
      // Recorded before close(), which runs closeEvent at once; there is no page or title to
      // refresh after it.
      ShownPage = page;
      close();
      return;
  }
  ShownPage = page;
  UpdateTitle();
}

void TfrmWizard::ShowSymbolPage() {
  const int code = Pass.Code();
  // Both must match: coming back from another page shows the code afresh even if it is the same.
  if (ShownPage == TWizardPage::Symbol && code == ShownCode) return;
  ShownCode = code;
  frmSymbol->SetCodeCaption(CodeCaption(code, Document.CodePage()));
  frmSymbol->SetCurrSymbol(Document.Symbols().ForCode(code));
  auto [before, after] = NeighbourSymbols(Document.Symbols(), code);
  frmSymbol->SetNeighbours(std::move(before), std::move(after));
  if (ShownPage != TWizardPage::Symbol) {
    frmSymbol->ShowFontFile(ShownAbsolutePath(Document.FileName()));
    ShowPage(frmSymbol);
  }
  frmSymbol->FocusFirst();
}

void TfrmWizard::UpdateTitle() {
  // "*" while drawings are unsaved.
  setWindowTitle(CurrentPage->windowTitle() + "[*]");
  // Qt puts the star where the title has "[*]", and removes the mark when nothing is modified.
  setWindowModified(Document.Modified());
}

void TfrmWizard::FontChanged() {
  // Null while a file named on the command line is opened, for main does that before recovery
  // starts.
  if (Recovery) Recovery->Changed();
  UpdateTitle();
}

void TfrmWizard::OpenFontFile(const std::string& fileName) {
  if (!Files.Open(fileName)) return;
  frmFileName->ShowDocument();
  FontChanged();
}

void TfrmWizard::OpenLastFont() {
  Files.OpenLast();
  frmFileName->ShowDocument();
  UpdateTitle();
}

void TfrmWizard::ShowError(const std::string& message) {
  ShowErrorMessage(QString::fromStdString(message));
}

int TfrmWizard::AskSaveChanges(const std::string& fileName, const std::vector<int>& outsideRange) {
  TQuestion question{tr("Сохранить изменения в файле «%1»?").arg(ShownFileName(fileName)),
                     {},
                     {tr("Да"), tr("Нет"), tr("Отмена")}};
  if (!outsideRange.empty()) {
    std::vector<int> range(Document.Symbols().Count());
    // Consecutive codes: a first code of 128 and a count of 3 give 128, 129, 130, which CodeRuns
    // turns into text.
    std::iota(range.begin(), range.end(), Document.FirstCode());
    question.Details = tr("Рисунки символов вне диапазона %1 в файл не попадут: %2.")
                           .arg(QString::fromStdString(CodeRuns(range)),
                                QString::fromStdString(CodeRuns(outsideRange)));
  }
  // In the order of the buttons above, since Ask answers with a button's index; the two lists must
  // change together.
  static constexpr int answers[] = {mrYes, mrNo, mrCancel};
  return answers[Ask(this, QApplication::applicationName(), question)];
}

void TfrmWizard::FontSaved(const std::string& /*fileName*/) {
  Files.Saved();
  if (Recovery) Recovery->Saved();
}

void TfrmWizard::ChangesDropped() {
  if (Recovery) Recovery->Dropped();
}

TUseFile TfrmWizard::AskUseFile(const std::string& fileName, const std::string& notAFont) {
  // With a reason why the file is no font there is nothing to open, so only replacing it or
  // staying is offered.
  if (!notAFont.empty()) {
    return Ask(this, QApplication::applicationName(),
               {QString::fromStdString(notAFont), {}, {tr("Заменить"), tr("Отмена")}, 1}) == 0
               ? TUseFile::Replace
               : TUseFile::Stay;
  }
  static constexpr TUseFile answers[] = {TUseFile::Open, TUseFile::Replace, TUseFile::Stay};
  return answers[Ask(this, QApplication::applicationName(),
                     {tr("Файл «%1» уже есть. Открыть его рисунки или заменить его новым шрифтом?")
                          .arg(ShownFileName(fileName)),
                      {},
                      {tr("Открыть"), tr("Заменить"), tr("Отмена")}})];
}

void TfrmWizard::RememberLastFont(const std::string& fileName) {
  // Stored as bytes: a file name that is not UTF-8 would be altered by QString.
  UserSettings().setValue(LastFontKey, QByteArray::fromStdString(fileName));
}

std::string TfrmWizard::LastFont() {
  return UserSettings().value(LastFontKey).toByteArray().toStdString();
}

bool TfrmWizard::KeepRecoveryCopies(const std::filesystem::path& folder) {
  // The pointer is destroyed with the window's members, before QObject deletes its children, and
  // the keeper then leaves the parent's list, so it is deleted once. Being declared after Document
  // and Pass, it also goes before the objects it refers to.
  Recovery = std::make_unique<TRecoveryKeeper>(folder, Document, Pass, this);
  connect(Recovery.get(), &TRecoveryKeeper::NoteChanged, this, &TfrmWizard::ShowRecoveryNote);
  // Read directly, because a note set in the constructor came before the connection.
  ShowRecoveryNote(Recovery->Note());

  std::vector<std::string> problems;
  const std::vector<TFoundCopy> copies = Recovery->StaleCopies(problems);
  for (const std::string& problem : problems) ShowErrorMessage(QString::fromStdString(problem));
  bool restored = false;
  for (const TFoundCopy& found : copies) {
    // Restoring replaces the document, so what is unsaved in it, perhaps a copy restored a moment
    // ago, is settled first. Refusing either question leaves this copy unrestored.
    if (AskRestore(found.Copy) && Pass.MayDropChanges()) {
      RestoreRecoveryCopy(found);
      restored = true;
    }
  }
  return restored;
}

bool TfrmWizard::AskRestore(const TRecoveryCopy& copy) {
  const QString when =
      QDateTime::fromSecsSinceEpoch(copy.WrittenAt).toString(tr("dd.MM.yyyy HH:mm"));
  return Ask(this, QApplication::applicationName(),
             {tr("Найдены несохранённые рисунки шрифта «%1» от %2. Восстановить?")
                  .arg(ShownFileName(copy.FileName), when),
              {},
              {tr("Да"), tr("Нет")}}) == 0;
}

void TfrmWizard::RestoreRecoveryCopy(const TFoundCopy& found) {
  Document.Restore(found.Copy.FileName, found.Copy);
  frmFileName->ShowDocument();
  // Start checks this against the range, so a code outside it simply means the first one.
  ResumeCode = found.Copy.ShownCode;
  Recovery->Adopt(found);
  UpdateTitle();
}

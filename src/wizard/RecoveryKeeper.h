#pragma once

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FontFiles.h"
#include "RecoveryStore.h"

// Keeps a recovery copy of the document while it has unsaved drawings:
// written in the background at most two seconds after a change, removed when
// the font is saved or its drawings are let go.
class TRecoveryKeeper : public QObject {
  Q_OBJECT

 public:
  TRecoveryKeeper(std::filesystem::path folder, const TFontDocument& document,
                  const TWizardPass& pass, QObject* parent = nullptr);
  // Waits for the copy being written.
  ~TRecoveryKeeper() override;

  // Where the program keeps its copies: the user's data folder (XDG_DATA_HOME
  // when it is an absolute path).
  static std::filesystem::path UserFolder();

  // Something changed: the copy follows within two seconds; later changes
  // share that write.
  void Changed();
  // Brings the copy up to date now: written for the file on the page while
  // there are unsaved drawings, removed when there are none; left as it is
  // while the range is out of order.
  void Update();
  // The font is about to be drawn: its file's lock is taken now, so that the
  // drawing page can say at once when another program keeps its copy.
  void Claim();
  // Nothing to write any more until the next change.
  void Stop() { Timer.stop(); }
  // The font was saved: its copies go, also those offered at start-up and declined.
  void Saved();
  // The user let the unsaved drawings go: their copy goes.
  void Dropped();

  // Copies whose programs have ended, newest first, to be offered to the
  // user; what could not be read is told in problems. They stay this
  // program's, so that no other program offers them meanwhile.
  std::vector<TFoundCopy> StaleCopies(std::vector<std::string>& problems);
  // A copy the user took back: it goes once this program's own copy of its
  // drawings is written, or they are saved or let go.
  void Adopt(const TFoundCopy& found);

  // One line for the drawing page when no copy is kept; empty when all is well.
  QString Note() const { return LockNote.isEmpty() ? WriteNote : LockNote; }

 signals:
  void NoteChanged(const QString& note);

 private:
  // The font as it stands, its file made the target; with lock, the target's
  // lock is taken if it can be. Nothing when this program keeps no copy of it.
  std::optional<TRecoveryCopy> Follow(bool lock);
  void RemoveOwnCopy();
  // Takes the offered copies that pass out of Offered: the one taken back,
  // and with target, those of that file.
  std::vector<TFoundCopy> TakeOffered(bool adopted, const std::string& target = {});
  // Store jobs run one after another on a thread of their own, in the order given.
  void Run(std::function<void()> job);
  void SetNotes(const QString& lockNote, const QString& writeNote);

  TRecoveryStore Store;
  const TFontDocument& Document;
  const TWizardPass& Pass;
  QTimer Timer;
  QThreadPool Writer;
  // The absolute file name whose copy this program keeps, and its lock.
  std::string Target;
  std::unique_ptr<TRecoveryLock> Lock;
  // This program's copy of the target is in the folder.
  bool Written = false;
  // Copies offered at start-up and not yet removed: the one taken back, and
  // those declined, which go when the font they are of is saved.
  std::vector<TFoundCopy> Offered;
  // Which of them was taken back.
  std::optional<std::filesystem::path> Adopted;
  QString LockNote;
  QString WriteNote;
};

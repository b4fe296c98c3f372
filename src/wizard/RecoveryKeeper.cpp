#include "RecoveryKeeper.h"

#include <QDateTime>
#include <QFile>
#include <QStandardPaths>
#include <utility>

namespace {

namespace fs = std::filesystem;

// A write waits this long for more changes, but no longer.
constexpr int WriteDelayMs = 2000;

std::string AbsoluteName(const std::string& fileName) {
  std::error_code error;
  const fs::path absolute = fs::absolute(fileName, error);
  return error ? fileName : absolute.lexically_normal().string();
}

}  // namespace

TRecoveryKeeper::TRecoveryKeeper(fs::path folder, TSource source, QObject* parent)
    : QObject(parent), Store(std::move(folder)), Source(std::move(source)) {
  Timer.setSingleShot(true);
  Timer.setInterval(WriteDelayMs);
  connect(&Timer, &QTimer::timeout, this, &TRecoveryKeeper::Update);
  Writer.setMaxThreadCount(1);
}

TRecoveryKeeper::~TRecoveryKeeper() { Writer.waitForDone(); }

fs::path TRecoveryKeeper::UserFolder() {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
  return fs::path(QFile::encodeName(data).toStdString()) / "recovery";
}

void TRecoveryKeeper::Changed() {
  // The first change starts the clock; the ones after it do not put the write off.
  if (!Timer.isActive()) Timer.start();
}

void TRecoveryKeeper::Run(std::function<void()> job) {
  Writer.start([this, job = std::move(job)] {
    try {
      job();
      QMetaObject::invokeMethod(this, [this] { SetNotes(LockNote, {}); });
    } catch (const ERecoveryError& e) {
      const QString message = QString::fromStdString(e.what());
      QMetaObject::invokeMethod(this, [this, message] { SetNotes(LockNote, message); });
    }
  });
}

void TRecoveryKeeper::SetNotes(const QString& lockNote, const QString& writeNote) {
  const QString before = Note();
  LockNote = lockNote;
  WriteNote = writeNote;
  if (Note() != before) emit NoteChanged(Note());
}

std::optional<TRecoveryCopy> TRecoveryKeeper::Follow(bool lock) {
  Timer.stop();
  TRecoveryCopy font = Source.Font();
  // A font without a file name has nothing to be named by: its last copy stays.
  if (font.FileName.empty()) return std::nullopt;
  font.FileName = AbsoluteName(font.FileName);
  if (font.FileName != Target) {
    // The drawings now belong to another file: the old name's copy goes.
    RemoveOwnCopy();
    Lock.reset();
    Target = font.FileName;
  }
  // Asked again each time: the other program may have ended.
  if (!Lock && lock) {
    QString note;
    try {
      Lock = Store.Lock(Target);
      if (!Lock) note = tr("Автосохранение ведёт другая dotfont.");
    } catch (const ERecoveryError& e) {
      note = QString::fromStdString(e.what());
    }
    SetNotes(note, WriteNote);
  }
  if (!Lock) return std::nullopt;
  return font;
}

void TRecoveryKeeper::RemoveOwnCopy() {
  if (!Lock) return;
  const std::string target = Target;
  const std::optional<fs::path> adopted = std::exchange(Adopted, std::nullopt);
  if (Written || adopted) {
    Run([this, target, adopted, written = Written] {
      if (written) Store.Remove(target, false);
      if (adopted) Store.RemoveFound(*adopted);
    });
  }
  Written = false;
}

void TRecoveryKeeper::Claim() {
  Follow(true);
  Update();
}

void TRecoveryKeeper::Update() {
  const bool unsaved = Source.Unsaved();
  std::optional<TRecoveryCopy> font = Follow(unsaved);
  if (!font) return;
  if (!unsaved) {
    RemoveOwnCopy();
    return;
  }
  font->WrittenAt = QDateTime::currentSecsSinceEpoch();
  // A copy of this target that the user did not take back is kept apart, not overwritten.
  const bool setAside = !Written;
  const std::optional<fs::path> adopted = std::exchange(Adopted, std::nullopt);
  Written = true;
  Run([this, font = *std::move(font), setAside, adopted] {
    if (setAside) Store.SetAside(font.FileName);
    Store.Write(font);
    if (adopted) Store.RemoveFound(*adopted);
  });
}

void TRecoveryKeeper::Saved() {
  if (!Follow(false)) return;
  // Saving ends every copy of the font, those set aside too.
  const std::string target = Target;
  const std::optional<fs::path> adopted = std::exchange(Adopted, std::nullopt);
  Run([this, target, adopted] {
    Store.Remove(target, true);
    if (adopted) Store.RemoveFound(*adopted);
  });
  Written = false;
}

void TRecoveryKeeper::Dropped() {
  if (Follow(false)) RemoveOwnCopy();
}

std::vector<TFoundCopy> TRecoveryKeeper::StaleCopies(std::vector<std::string>& problems) const {
  return Store.StaleCopies(problems);
}

void TRecoveryKeeper::Adopt(const TFoundCopy& found) {
  // The page shows the copy's file name by now.
  if (!Follow(true)) return;
  Written = found.Path == Store.CopyPath(Target);
  if (!Written) Adopted = found.Path;
}

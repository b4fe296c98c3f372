#include "RecoveryKeeper.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <utility>

#include "FileIo.h"

namespace {

namespace fs = std::filesystem;

// A write waits this long for more changes, but no longer.
constexpr int WriteDelayMs = 2000;

}  // namespace

TRecoveryKeeper::TRecoveryKeeper(fs::path folder, const TFontDocument& document,
                                 const TWizardPass& pass, QObject* parent)
    : QObject(parent), Store(std::move(folder)), Document(document), Pass(pass), Timer(this) {
  Timer.setObjectName("timerRecovery");
  Timer.setSingleShot(true);
  Timer.setInterval(WriteDelayMs);
  connect(&Timer, &QTimer::timeout, this, &TRecoveryKeeper::Update);
  Writer.setMaxThreadCount(1);
}

TRecoveryKeeper::~TRecoveryKeeper() { Writer.waitForDone(); }

fs::path TRecoveryKeeper::UserFolder() {
  // The XDG rules say to ignore a relative XDG_DATA_HOME: the copies would go
  // wherever the program happened to be started.
  const QString xdg = QFile::decodeName(qgetenv("XDG_DATA_HOME"));
  const QString data =
      xdg.isEmpty() || QDir::isAbsolutePath(xdg)
          ? QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
          : QDir::homePath() + "/.local/share/" + QCoreApplication::applicationName();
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
  TRecoveryCopy font = RecoveryCopyOf(Document, Pass);
  // A font without a file name has nothing to be named by: its last copy stays.
  if (font.FileName.empty()) return std::nullopt;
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

std::vector<TFoundCopy> TRecoveryKeeper::TakeOffered(bool adopted, const std::string& target) {
  std::vector<TFoundCopy> taken;
  const auto passes = [&](const TFoundCopy& found) {
    return (adopted && Adopted == found.Path) ||
           (!target.empty() && AbsoluteFileName(found.Copy.FileName) == target);
  };
  for (auto it = Offered.begin(); it != Offered.end();) {
    if (passes(*it)) {
      taken.push_back(std::move(*it));
      it = Offered.erase(it);
    } else {
      ++it;
    }
  }
  if (adopted) Adopted.reset();
  return taken;
}

void TRecoveryKeeper::RemoveOwnCopy() {
  std::vector<TFoundCopy> adopted = TakeOffered(true);
  const bool written = std::exchange(Written, false);
  if (!written && adopted.empty()) return;
  Run([this, target = Target, written, adopted = std::move(adopted)] {
    if (written) Store.Remove(target);
    for (const TFoundCopy& found : adopted) Store.RemoveFound(found);
  });
}

void TRecoveryKeeper::Claim() {
  Follow(true);
  Update();
}

void TRecoveryKeeper::Update() {
  // A range out of order holds no code, and no copy can say it: the copy
  // keeps the range last in order until the page has one again.
  if (!Document.RangeError().empty()) return;
  const bool unsaved = Document.Modified();
  std::optional<TRecoveryCopy> font = Follow(unsaved);
  if (!font) return;
  if (!unsaved) {
    RemoveOwnCopy();
    return;
  }
  font->WrittenAt = QDateTime::currentSecsSinceEpoch();
  Written = true;
  // The copy taken back goes once its drawings are in this program's own.
  Run([this, font = *std::move(font), adopted = TakeOffered(true)] {
    Store.Write(font);
    for (const TFoundCopy& found : adopted) Store.RemoveFound(found);
  });
}

void TRecoveryKeeper::Saved() {
  // The copies offered of this font are in the file now, whoever keeps its copy.
  const std::optional<TRecoveryCopy> font = Follow(false);
  std::vector<TFoundCopy> offered = TakeOffered(true, Target);
  const bool written = font.has_value() && std::exchange(Written, false);
  if (!written && offered.empty()) return;
  Run([this, target = Target, written, offered = std::move(offered)] {
    if (written) Store.Remove(target);
    for (const TFoundCopy& found : offered) Store.RemoveFound(found);
  });
}

void TRecoveryKeeper::Dropped() {
  if (Follow(false)) {
    RemoveOwnCopy();
  } else {
    // The drawings taken back are let go even where another program keeps the copy.
    std::vector<TFoundCopy> adopted = TakeOffered(true);
    if (!adopted.empty()) {
      Run([this, adopted = std::move(adopted)] {
        for (const TFoundCopy& found : adopted) Store.RemoveFound(found);
      });
    }
  }
}

std::vector<TFoundCopy> TRecoveryKeeper::StaleCopies(std::vector<std::string>& problems) {
  std::vector<TFoundCopy> found = Store.StaleCopies(problems);
  Offered.insert(Offered.end(), found.begin(), found.end());
  return found;
}

void TRecoveryKeeper::Adopt(const TFoundCopy& found) {
  // The page shows the copy's file name by now.
  Follow(true);
  Adopted = found.Path;
}

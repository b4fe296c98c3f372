#include "FontFiles.h"

#include <filesystem>
#include <optional>
#include <utility>

#include "FileIo.h"

namespace {

namespace fs = std::filesystem;

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return !a.empty() && !b.empty() && fs::equivalent(a, b, error);
}

}  // namespace

TFontFiles::TFontFiles(TFontDocument& document, TWizardPass& pass, TFontFilesHost& host)
    : Document(document), Pass(pass), Host(host) {}

bool TFontFiles::Open(const std::string& fileName) {
  // A file that is refused must not cost the drawings a question.
  return Open(fileName, ReadDownloadFile(fileName));
}

bool TFontFiles::Open(const std::string& fileName, TDownloadFont font) {
  const bool modified = Document.Modified();
  if (!Pass.MayDropChanges()) return false;
  // "Да" may have saved the drawings into this very file: it holds them now.
  if (modified && !Document.Modified() && SameFile(fileName, Document.OriginFile())) {
    font = ParseDownloadFont(Document.FileBytes(), fileName);
  }
  Document.Open(fileName, font);
  Host.RememberLastFont(Document.OriginFile());
  return true;
}

bool TFontFiles::MayUseFile() {
  const std::string& fileName = Document.FileName();
  std::error_code error;
  // Only a file: a device or a FIFO is written to, never opened as a font.
  if (!fs::is_regular_file(fileName, error) || SameFile(fileName, Document.OriginFile())) {
    return true;
  }
  std::optional<TDownloadFont> font;
  std::string notAFont;
  try {
    font = ReadDownloadFile(fileName);
  } catch (const EFontReadError& e) {
    notAFont = e.what();
  }
  switch (Host.AskUseFile(fileName, notAFont)) {
    case TUseFile::Replace:
      return true;
    case TUseFile::Open:
      // The name is the document's, which opening would take: a copy goes in.
      return font.has_value() && Open(std::string(fileName), *std::move(font));
    case TUseFile::Stay:
      break;
  }
  return false;
}

void TFontFiles::OpenLast() {
  const std::string last = Host.LastFont();
  std::error_code error;
  if (last.empty() || !fs::is_regular_file(last, error)) return;
  try {
    Open(last);
  } catch (const EFontReadError&) {
    // No longer a font: the document stays new, as for a file that is gone.
  }
}

void TFontFiles::Saved() { Host.RememberLastFont(Document.OriginFile()); }

TRecoveryCopy RecoveryCopyOf(const TFontDocument& document, const TWizardPass& pass) {
  TRecoveryCopy copy;
  static_cast<TFontContent&>(copy) = document.Content();
  if (!document.FileName().empty()) copy.FileName = AbsoluteFileName(document.FileName());
  if (pass.Page() == TWizardPage::Symbol) copy.ShownCode = pass.Code();
  return copy;
}

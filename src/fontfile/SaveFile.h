#pragma once

#include <stdexcept>
#include <string>

// A download file that could not be saved; the message names the file and the reason.
class EFontFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Saves bytes under fileName, exactly as typed; a symbolic link is followed
// and stays. A plain file of the user's own is replaced only once the new one
// is complete on disk, so a failure leaves it as it was. A device, FIFO,
// hard-linked or another user's file, or one in a folder that refuses a
// replacement, is written in place, and a failure part way says the file may
// be incomplete. Failures raise EFontFileError.
void SaveFileBytes(const std::string& fileName, const std::string& bytes);

// Whether fileName could be saved, found out without creating anything: the
// file exists and may be written, or its folder exists and takes new files.
// A refusal raises the EFontFileError that a failed save would.
void CheckCanSave(const std::string& fileName);

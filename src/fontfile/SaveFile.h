#pragma once

#include <string>

// Saves bytes under fileName, exactly as typed; the kernel follows a symbolic
// link, which stays, and may refuse it as it refuses any other open. In a
// sticky folder that anyone may write, a link that is neither the user's nor
// the folder owner's is refused, whatever fs.protected_symlinks says. A plain
// file of the user's own is replaced only once the new one is complete on
// disk, with the old one's ACL and extended attributes, so a failure or a
// crash leaves it as it was. A device, FIFO, hard-linked or another user's
// file, or one in a folder that refuses a replacement or whose attributes
// cannot be copied, is written in place; a failure part way, also a device
// that stops taking data for seconds, says the file may be incomplete.
// Failures raise an error whose message names the file and the reason.
void SaveFileBytes(const std::string& fileName, const std::string& bytes);

// Whether fileName could be saved, found out without creating anything: the
// file exists and may be written, or its folder exists and takes new files.
// A refusal raises the error that a failed save would.
void CheckCanSave(const std::string& fileName);

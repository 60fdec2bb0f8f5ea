// File operations whose system calls differ between systems: pushing a
// file's bytes to the disk, renaming over an existing file, and keeping a
// second name for a file. Each has one implementation per system
// (system_files_posix.cc, system_files_win32.cc).
#ifndef KESTRIN_PLATFORM_SYSTEM_FILES_H
#define KESTRIN_PLATFORM_SYSTEM_FILES_H

#include <cstdio>
#include <string>

namespace kestrin {

// Writes the stream's buffered bytes and asks the system to put the file's
// contents on the disk before returning. False when either fails.
bool SyncToDisk(std::FILE* file);

// Asks the system to put the contents of the closed file at path on the disk.
// False when the file can't be opened or the system refuses.
bool SyncFileAt(const std::string& path);

// Asks the system to put the folder's entries (names made by renames) on the
// disk. Pure advice: systems that can't do it for folders ignore it.
void SyncFolder(const std::string& folder);

// Renames from to to, replacing a file named to, in one step where the
// system allows it. False when the rename fails; from and to are then as
// they were.
bool RenameReplacing(const std::string& from, const std::string& to);

// Gives the file at path a second name, keep, so that its present contents
// stay reachable under keep after path is replaced. A hard link where the
// file system has them (path stays in place); otherwise path is renamed to
// keep. keep must not exist. False when neither works.
bool KeepUnderSecondName(const std::string& path, const std::string& keep);

// The running process's id.
unsigned long CurrentProcessId();

}  // namespace kestrin

#endif  // KESTRIN_PLATFORM_SYSTEM_FILES_H

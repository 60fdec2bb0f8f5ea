// FolderLock: one writer per folder. A run that replaces files in a folder
// holds the folder's lock in its exclusive form from before it reads what it
// checks until its last file is in place; a run that only reads a folder a
// writer may be replacing files in holds the shared form, so that it never
// reads a half-replaced set. The lock is the system's: flock on the folder
// itself on POSIX systems, LockFileEx on the hidden file ".kestrin-lock" in
// the folder on Windows (which can't lock a folder). It dies with its
// process, so a run that is killed or crashes never leaves the folder
// locked.
//
// A run that finds the lock taken tries again for kFolderLockWaitMs and then
// gives up with
//   folder + " - Folder Busy: another Kestrin run is using it; try again when it has finished"
// having touched nothing. A reader that can't take the lock (a folder it may
// not write into, on Windows) reads without it: no writer can replace files
// there either.
//
// One implementation per system (folder_lock_posix.cc, folder_lock_win32.cc).
#ifndef KESTRIN_PLATFORM_FOLDER_LOCK_H
#define KESTRIN_PLATFORM_FOLDER_LOCK_H

#include <cstdint>
#include <string>

#include "platform/result.h"

namespace kestrin {

inline constexpr const char kLockFileName[] = ".kestrin-lock";
inline constexpr const char kFolderBusy[] =
    " - Folder Busy: another Kestrin run is using it; try again when it has finished";
inline constexpr const char kFolderLockError[] = " - Folder Lock Error";
// How long a run waits for a folder that another run holds.
inline constexpr int kFolderLockWaitMs = 5000;

enum class LockMode { kShared, kExclusive };

class FolderLock {
 public:
  FolderLock() = default;
  ~FolderLock() { Release(); }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Takes the lock of folder (empty: the current folder) in the given mode,
  // trying for wait_ms. A lock held before is released first. Failures:
  // kFolderBusy when another run holds it; folder + kFolderLockError when
  // a writer can't lock it (no such folder, no access).
  Status Take(const std::string& folder, LockMode mode, int wait_ms = kFolderLockWaitMs);
  void Release();
  bool held() const { return handle_ != kNone; }

 private:
  static constexpr intptr_t kNone = -1;
  intptr_t handle_ = kNone;  // the lock file's descriptor or handle
};

// The lock file's path in folder (Windows).
std::string LockFilePath(const std::string& folder);

}  // namespace kestrin

#endif  // KESTRIN_PLATFORM_FOLDER_LOCK_H

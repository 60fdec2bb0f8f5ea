// The folder lock on Windows: LockFileEx on the first byte of the lock file.
// Locks of two handles conflict even within one process, as those of two
// runs do.
#include <windows.h>

#include <chrono>
#include <thread>

#include "platform/folder_lock.h"

namespace kestrin {

Status FolderLock::Take(const std::string& folder, LockMode mode, int wait_ms) {
  Release();
  const std::string path = LockFilePath(folder);
  const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_HIDDEN, nullptr);
  if (file == INVALID_HANDLE_VALUE && mode == LockMode::kShared) {
    file = CreateFileA(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A folder the reader can't write into: no writer can replace files in
    // it either, so it is read without the lock.
    if (file == INVALID_HANDLE_VALUE) return Status::Ok();
  }
  const std::string shown = folder.empty() ? std::string(".") : folder;
  if (file == INVALID_HANDLE_VALUE) return Status::Message(shown + kFolderLockError);
  const DWORD flags = (mode == LockMode::kExclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0) | LOCKFILE_FAIL_IMMEDIATELY;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
  for (;;) {
    OVERLAPPED at = {};
    if (LockFileEx(file, flags, 0, 1, 0, &at)) break;
    if (GetLastError() != ERROR_LOCK_VIOLATION && GetLastError() != ERROR_IO_PENDING) {
      CloseHandle(file);
      return Status::Message(shown + kFolderLockError);
    }
    if (std::chrono::steady_clock::now() >= give_up) {
      CloseHandle(file);
      return Status::Message(shown + kFolderBusy);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  handle_ = reinterpret_cast<intptr_t>(file);
  return Status::Ok();
}

void FolderLock::Release() {
  if (handle_ == kNone) return;
  CloseHandle(reinterpret_cast<HANDLE>(handle_));  // closing the handle lets the lock go
  handle_ = kNone;
}

}  // namespace kestrin

// The folder lock on POSIX systems: flock(2) on the folder itself, so that
// no lock file is left among the user's files. Locks of two descriptors
// conflict even within one process, as those of two runs do.
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/folder_lock.h"

namespace kestrin {

Status FolderLock::Take(const std::string& folder, LockMode mode, int wait_ms) {
  Release();
  const std::string shown = folder.empty() ? std::string(".") : folder;
  int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    // A folder the reader can't open: it can't read its files either, and
    // the read that follows says so.
    if (mode == LockMode::kShared) return Status::Ok();
    return Status::Message(shown + kFolderLockError);
  }
  const int operation = (mode == LockMode::kExclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
  for (;;) {
    if (flock(fd, operation) == 0) break;
    if (errno != EWOULDBLOCK && errno != EINTR) {
      close(fd);
      return Status::Message(shown + kFolderLockError);
    }
    if (std::chrono::steady_clock::now() >= give_up) {
      close(fd);
      return Status::Message(shown + kFolderBusy);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  handle_ = fd;
  return Status::Ok();
}

void FolderLock::Release() {
  if (handle_ == kNone) return;
  close(static_cast<int>(handle_));  // closing the descriptor lets the lock go
  handle_ = kNone;
}

}  // namespace kestrin

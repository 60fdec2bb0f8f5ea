// File operations on POSIX systems: fsync(2), rename(2) and link(2).
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/system_files.h"

namespace kestrin {

bool SyncToDisk(std::FILE* file) {
  // The stream's own buffer goes to the system first, since fsync reaches only bytes that have got
  // that far.
  if (std::fflush(file) != 0) return false;
  return fsync(fileno(file)) == 0;
}

bool SyncFileAt(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  const bool ok = fsync(fd) == 0;
  // close runs even after a failed fsync, so the descriptor is released, and its own failure
  // counts too.
  return close(fd) == 0 && ok;
}

void SyncFolder(const std::string& folder) {
  int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);  // some file systems refuse it for folders: advice only
  close(fd);
}

bool RenameReplacing(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool KeepUnderSecondName(const std::string& path, const std::string& keep) {
  // link refuses a keep that exists, but the rename below would replace it, so the caller has to
  // pass an unused name.
  if (link(path.c_str(), keep.c_str()) == 0) return true;
  return std::rename(path.c_str(), keep.c_str()) == 0;
}

unsigned long CurrentProcessId() { return static_cast<unsigned long>(getpid()); }

}  // namespace kestrin

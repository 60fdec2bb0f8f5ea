// File operations on Windows. A plain rename fails there when the target
// exists, so MoveFileExA replaces it, and writes through before returning.
#include <windows.h>

#include <io.h>

#include <cstdio>

#include "platform/system_files.h"

namespace kestrin {

bool SyncToDisk(std::FILE* file) {
  if (std::fflush(file) != 0) return false;
  return _commit(_fileno(file)) == 0;
}

bool SyncFileAt(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool ok = FlushFileBuffers(file) != 0;
  return CloseHandle(file) != 0 && ok;
}

void SyncFolder(const std::string&) {
  // A folder's entries reach the disk with MOVEFILE_WRITE_THROUGH.
}

bool RenameReplacing(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool KeepUnderSecondName(const std::string& path, const std::string& keep) {
  if (CreateHardLinkA(keep.c_str(), path.c_str(), nullptr)) return true;
  return MoveFileExA(path.c_str(), keep.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
}

unsigned long CurrentProcessId() { return static_cast<unsigned long>(GetCurrentProcessId()); }

}  // namespace kestrin

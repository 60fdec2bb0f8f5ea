/*
 * Builds the lock file's path, a bare relative name for an empty folder.
 */
#include "platform/folder_lock.h"

#include "platform/paths.h"

namespace kestrin {

std::string LockFilePath(const std::string& folder) {
  return folder.empty() ? std::string(kLockFileName) : WithTrailingSeparator(folder) + kLockFileName;
}

}  // namespace kestrin

/*
 * Compares files by asking the file system, not by spelling; errors come back as a code, not an
 * exception.
 */
#include "platform/same_file.h"

#include <filesystem>
#include <system_error>

#include "platform/paths.h"

namespace kestrin {

bool SameFile(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // An empty path is looked up as ".", the current folder.
  const bool same = fs::equivalent(NativePath(a.empty() ? "." : a), NativePath(b.empty() ? "." : b), ec);
  return !ec && same;
}

}  // namespace kestrin

/*
 * Asks the file system whether two paths resolve to one file, taking an empty path as the current
 * folder and an error as no.
 */
#include "platform/same_file.h"

#include <filesystem>
#include <system_error>

namespace kestrin {

bool SameFile(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const bool same = fs::equivalent(fs::u8path(a.empty() ? "." : a), fs::u8path(b.empty() ? "." : b), ec);
  return !ec && same;
}

}  // namespace kestrin

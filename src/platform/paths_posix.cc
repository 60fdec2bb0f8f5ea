// Paths on POSIX systems: "/" separates folders; a path's bytes are the
// system's own; the program's own file name comes from the process's link
// to its executable.
#include <unistd.h>

#include <vector>

#include "platform/paths.h"

namespace kestrin {

const char kPathDelimiters[] = "/";
const char kPathSeparator = '/';

std::filesystem::path NativePath(const std::string& path) { return std::filesystem::path(path); }

std::string PathText(const std::filesystem::path& path) { return path.string(); }

std::string ProgramFileName() {
  std::vector<char> name(4096);
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", name.data(), name.size());
    if (n <= 0) return std::string();
    if (static_cast<size_t>(n) < name.size()) return std::string(name.data(), static_cast<size_t>(n));
    name.resize(name.size() * 2);
  }
}

}  // namespace kestrin

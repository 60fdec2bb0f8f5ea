// Paths on Windows: "\" separates folders and ":" ends a drive; "/" is
// accepted as a separator too, as the system itself does. The program's own
// file name comes from GetModuleFileNameA, grown until the name fits.
#include <windows.h>

#include <vector>

#include "platform/paths.h"

namespace kestrin {

const char kPathDelimiters[] = "\\:/";
const char kPathSeparator = '\\';

std::string ProgramFileName() {
  std::vector<char> name(MAX_PATH);
  for (;;) {
    DWORD n = GetModuleFileNameA(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (n == 0) return std::string();
    if (n < name.size()) return std::string(name.data(), n);
    name.resize(name.size() * 2);
  }
}

}  // namespace kestrin

// Paths on Windows: "\" separates folders and ":" ends a drive; "/" is
// accepted as a separator too, as the system itself does. The program's own
// file name comes from GetModuleFileNameA, grown until the name fits. Narrow
// paths are text of the ANSI code page, as the narrow file functions read
// them.
#include <windows.h>

#include <vector>

#include "platform/paths.h"

namespace kestrin {

const char kPathDelimiters[] = "\\:/";
const char kPathSeparator = '\\';

std::filesystem::path NativePath(const std::string& path) {
  if (path.empty()) return std::filesystem::path();
  const int size = static_cast<int>(path.size());
  const int wide = MultiByteToWideChar(CP_ACP, 0, path.data(), size, nullptr, 0);
  if (wide <= 0) return std::filesystem::path();
  std::wstring text(static_cast<size_t>(wide), L'\0');
  MultiByteToWideChar(CP_ACP, 0, path.data(), size, text.data(), wide);
  return std::filesystem::path(text);
}

std::string PathText(const std::filesystem::path& path) {
  const std::wstring& text = path.native();
  if (text.empty()) return std::string();
  const int size = static_cast<int>(text.size());
  const int narrow = WideCharToMultiByte(CP_ACP, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (narrow <= 0) return std::string();
  std::string out(static_cast<size_t>(narrow), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), size, out.data(), narrow, nullptr, nullptr);
  return out;
}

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

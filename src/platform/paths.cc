/*
 * Cuts a path at its last delimiter, so folder part and name concatenate back to it.
 */
#include "platform/paths.h"

namespace kestrin {

std::string ExtractFilePath(std::string_view path) {
  size_t pos = path.find_last_of(kPathDelimiters);
  return pos == std::string_view::npos ? std::string() : std::string(path.substr(0, pos + 1));
}

std::string ExtractFileName(std::string_view path) {
  size_t pos = path.find_last_of(kPathDelimiters);
  // For "a/", substr(2) is still valid and gives an empty name.
  return std::string(pos == std::string_view::npos ? path : path.substr(pos + 1));
}

std::string WithTrailingSeparator(std::string folder) {
  // A separator added to an empty folder would turn it into the root.
  if (!folder.empty() && std::string_view(kPathDelimiters).find(folder.back()) == std::string_view::npos) {
    folder += kPathSeparator;
  }
  return folder;
}

}  // namespace kestrin

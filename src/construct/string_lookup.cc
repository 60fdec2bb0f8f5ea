/*
 * Cuts a list line at its first zero byte, without copying it.
 */
#include "construct/string_lookup.h"

namespace kestrin {

std::string_view LookUpString(const LineList* strings, size_t index) {
  if (strings == nullptr) return {};
  std::string_view line = strings->Line(index);
  // Without a zero byte, find gives npos and substr keeps the whole line.
  return line.substr(0, line.find('\0'));
}

}  // namespace kestrin

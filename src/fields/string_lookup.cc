#include "fields/string_lookup.h"

namespace kestrin {

std::string_view LookUpString(const LineList* strings, size_t index) {
  if (strings == nullptr) return {};
  std::string_view line = strings->Line(index);
  // Most lists hold no zero byte at all: then every line is whole.
  if (!strings->has_zero_byte()) return line;
  return line.substr(0, line.find('\0'));
}

void PrefetchString(const LineList* strings, size_t index) {
#if defined(__GNUC__)
  if (strings == nullptr) return;
  const std::string_view line = strings->Line(index);
  if (!line.empty()) __builtin_prefetch(line.data());
#else
  (void)strings;
  (void)index;
#endif
}

}  // namespace kestrin

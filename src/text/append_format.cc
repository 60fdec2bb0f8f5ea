/*
 * Formats into a 256-byte stack buffer and appends from there; longer text is formatted again,
 * straight into the string.
 */
#include "text/append_format.h"

#include <cstdarg>
#include <cstdio>

namespace kestrin {

void AppendF(std::string* line, const char* format, ...) {
  char small[256];
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (n >= 0 && static_cast<size_t>(n) < sizeof small) {
    line->append(small, static_cast<size_t>(n));
  } else if (n >= 0) {
    const size_t old = line->size();
    // One byte more than the text, for vsnprintf's terminating zero; the second resize drops it.
    line->resize(old + static_cast<size_t>(n) + 1);
    std::vsnprintf(&(*line)[old], static_cast<size_t>(n) + 1, format, args);
    line->resize(old + static_cast<size_t>(n));
  }
  va_end(args);
}

}  // namespace kestrin

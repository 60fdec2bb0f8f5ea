// printf-style appending to a line under the "C" locale's number formatting.
#ifndef KESTRIN_TEXT_APPEND_FORMAT_H
#define KESTRIN_TEXT_APPEND_FORMAT_H

#include <string>

namespace kestrin {

// Appends the formatted text to line, however long it is.
void AppendF(std::string* line, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

}  // namespace kestrin

#endif  // KESTRIN_TEXT_APPEND_FORMAT_H

// Names looked up in the string list (engine rows and car base rows).
#ifndef KESTRIN_FIELDS_STRING_LOOKUP_H
#define KESTRIN_FIELDS_STRING_LOOKUP_H

#include <cstddef>
#include <string_view>

#include "platform/line_list.h"

namespace kestrin {

// Line index of strings as a C string would carry it: at most
// LineList::kMaxLookUp characters, ending before a zero byte. An index at or
// past the end, or no list at all, gives an empty text.
std::string_view LookUpString(const LineList* strings, size_t index);

// Asks the processor to bring line index of strings near, so that a lookup
// of it soon after waits less; does nothing else (nor when strings is null).
void PrefetchString(const LineList* strings, size_t index);

}  // namespace kestrin

#endif  // KESTRIN_FIELDS_STRING_LOOKUP_H

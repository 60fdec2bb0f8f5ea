// Names looked up in the string list by the column steps that write to the
// catalogue (engine rows and car base rows).
#ifndef KESTRIN_CONSTRUCT_STRING_LOOKUP_H
#define KESTRIN_CONSTRUCT_STRING_LOOKUP_H

#include <cstddef>
#include <string_view>

#include "construct/column_step.h"
#include "platform/line_list.h"
#include "platform/result.h"

namespace kestrin {

// Line index of strings as a C string would carry it: at most
// LineList::kMaxLookUp characters, ending before a zero byte. An index at or
// past the end, or no list at all, gives an empty text.
std::string_view LookUpString(const LineList* strings, size_t index);

// Looks up line index of the context's string list, enters its trimmed form
// into the catalogue (the context's section, key = index in decimal) and
// hands back the untrimmed text in *text. Fails only when the catalogue
// refuses the write.
Status LookUpCataloguedName(const RowContext& context, size_t index, std::string_view* text);

}  // namespace kestrin

#endif  // KESTRIN_CONSTRUCT_STRING_LOOKUP_H

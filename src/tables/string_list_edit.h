// Names edited in a table become new texts of their strings in the string
// list: the list's line k is string k, one byte per character.
#ifndef KESTRIN_TABLES_STRING_LIST_EDIT_H
#define KESTRIN_TABLES_STRING_LIST_EDIT_H

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace kestrin {

// The longest name a string can get: what a lookup of the list reads
// (LineList::kMaxLookUp), far below the database's 32767 units.
inline constexpr size_t kMaxNameLength = 4096;

// A name as a table cell holds it (UTF-8) made into the bytes of its list
// line. Empty when it can be one, else why not: it isn't UTF-8, holds a
// character past U+00FF, a line break or a zero, or is too long.
std::string NameAsListLine(std::string_view cell, std::string* bytes);

// The list's text with the lines named in lines replaced; every other byte,
// the line ends included, stays as it was. Lines end as LineList reads them
// (CR LF, a lone CR, a lone LF). Every index must be a line of the text.
std::string ReplaceListLines(std::string_view text, const std::map<uint64_t, std::string>& lines);

}  // namespace kestrin

#endif  // KESTRIN_TABLES_STRING_LIST_EDIT_H

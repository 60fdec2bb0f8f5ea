/*
 * Turns an edited name into the bytes of a list line, and puts such lines into the list's text in
 * one pass that walks the text and the sorted map side by side.
 */
#include "tables/string_list_edit.h"

#include "text/latin1_text.h"

namespace kestrin {

std::string NameAsListLine(std::string_view cell, std::string* bytes) {
  std::string why;
  if (!Utf8AsLatin1(cell, bytes, &why)) return why;
  for (const char c : *bytes) {
    if (c == '\r' || c == '\n') return "a line break: a string of the list is one line";
    // The database's text ends at a unit whose low byte is zero.
    if (c == '\0') return "a zero character, which ends a string of the database";
  }
  if (bytes->size() > kMaxNameLength) {
    return "longer than the " + std::to_string(kMaxNameLength) + " characters a name lookup reads (" +
           std::to_string(bytes->size()) + ")";
  }
  return std::string();
}

std::string ReplaceListLines(std::string_view text, const std::map<uint64_t, std::string>& lines) {
  std::string out;
  out.reserve(text.size());
  auto next = lines.begin();
  uint64_t index = 0;
  size_t at = 0;
  while (at < text.size() && next != lines.end()) {
    size_t end = at;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    // The map is sorted by line index, so next is the lowest one still to place and a single step
    // forward is enough.
    if (index == next->first) {
      out += next->second;
      ++next;
    } else {
      out.append(text.substr(at, end - at));
    }
    // The line's end as it was.
    size_t after = end;
    if (after < text.size() && text[after] == '\r') ++after;
    // CR LF is one line end, but LF LF is two: the LF is taken only as the first character or
    // after a CR.
    if (after < text.size() && text[after] == '\n' && (after == end || text[end] == '\r')) ++after;
    out.append(text.substr(end, after - end));
    at = after;
    ++index;
  }
  out.append(text.substr(at));
  return out;
}

}  // namespace kestrin

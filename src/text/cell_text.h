// A value's text as a table cell: a CSV value (RFC 4180) and a JSON string.
// Text of the string list is written as UTF-8 from Latin-1.
#ifndef KESTRIN_TEXT_CELL_TEXT_H
#define KESTRIN_TEXT_CELL_TEXT_H

#include <string>
#include <string_view>

namespace kestrin {

// True when text is a CSV value as it stands: ASCII without a comma, a
// quote, CR or LF.
bool IsPlainCsvText(std::string_view text);

// Appends text as one CSV value: UTF-8 from Latin-1, quoted when it holds a
// comma, a quote, CR or LF (quotes doubled inside).
void AppendCsvText(std::string_view text, std::string* out);

// Appends a trimmed name as its cell (AppendCsvText where it isn't plain).
void AppendCsvName(std::string_view name, std::string* out);

// True when text is a JSON string's content as it stands: ASCII from
// blank on, without a quote or a backslash.
bool IsPlainJsonText(std::string_view text);

// Appends text as a JSON string: quoted, escaped, UTF-8 from Latin-1.
void AppendJsonString(std::string_view text, std::string* out);

// Appends a trimmed name as its value: the JSON string of it.
void AppendJsonName(std::string_view name, std::string* out);

}  // namespace kestrin

#endif  // KESTRIN_TEXT_CELL_TEXT_H

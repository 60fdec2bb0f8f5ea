// Text of the string list in the exported tables. The list holds one byte per
// character (the low byte of the database's 16-bit units); the tables are
// UTF-8, so bytes 80 to FF are read as Latin-1 and become two bytes each.
#ifndef KESTRIN_TEXT_LATIN1_TEXT_H
#define KESTRIN_TEXT_LATIN1_TEXT_H

#include <string>
#include <string_view>

namespace kestrin {

// Appends text with every byte 80..FF as its UTF-8 form (C2 or C3, then
// 80..BF); bytes below 80 stay as they are.
void AppendLatin1AsUtf8(std::string_view text, std::string* out);
std::string Latin1AsUtf8(std::string_view text);

// The way back: UTF-8 text as one byte per character. False, with *why
// saying what is wrong, when the text isn't UTF-8 or holds a character
// past U+00FF (which the list's bytes can't hold).
bool Utf8AsLatin1(std::string_view text, std::string* out, std::string* why);

}  // namespace kestrin

#endif  // KESTRIN_TEXT_LATIN1_TEXT_H

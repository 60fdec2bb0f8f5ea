/*
 * Parses and formats integers, and trims and compares text by fixed ASCII rules that no locale
 * changes. Parsing moves one index past blanks, sign and base prefix to the digits; a refusal
 * quotes the whole input and leaves *value as it was.
 */
#include "platform/convert.h"

#include <cstdint>

namespace kestrin {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string NotAnIntegerMessage(std::string_view text) {
  return "'" + std::string(text) + "' is not a valid integer value";
}

Status StrToInt(std::string_view text, int32_t* value) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && Lower(text[i + 1]) == 'x') {
    base = 16;
    i += 2;
  }
  // At least one digit is required: "", "-" and "0x" all fail here.
  if (i == text.size()) return Status::Exception(NotAnIntegerMessage(text));
  // Decimal values must fit the signed range; hexadecimal ones may use all 32
  // bits (so $FFFFFFFF is -1).
  const uint64_t limit = base == 16 ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
  uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    int d = base == 16 ? HexDigit(text[i]) : ((text[i] >= '0' && text[i] <= '9') ? text[i] - '0' : -1);
    if (d < 0) return Status::Exception(NotAnIntegerMessage(text));
    magnitude = magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
    // Checked after each digit, so the 64-bit magnitude can't wrap, however long the text is.
    if (magnitude > limit) return Status::Exception(NotAnIntegerMessage(text));
  }
  uint32_t bits = static_cast<uint32_t>(magnitude);
  // Unsigned negation is defined for every value: "-2147483648" gives bits 0x80000000, the lowest
  // int32_t, and "-$FFFFFFFF" gives 1.
  if (negative) bits = 0u - bits;
  *value = static_cast<int32_t>(bits);
  return Status::Ok();
}

std::string IntToStr(int64_t n) { return std::to_string(n); }

// The result is a view into text's own bytes and must not outlive them; text of blanks alone gives
// an empty view.
std::string_view Trim(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
  return text.substr(begin, end - begin);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

}  // namespace kestrin

// Number and text conversions with the behaviour the settings and the
// catalogue rely on.
#ifndef KESTRIN_PLATFORM_CONVERT_H
#define KESTRIN_PLATFORM_CONVERT_H

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace kestrin {

// Converts text to a signed 32-bit integer: optional leading blanks, an
// optional sign, then decimal digits, or hexadecimal digits behind "$" or
// "0x". Anything else, or a value out of range, fails with the conversion
// error "'<text>' is not a valid integer value" (an exception-display status).
Status StrToInt(std::string_view text, int32_t* value);

// The conversion error text for a value.
std::string NotAnIntegerMessage(std::string_view text);

// Decimal text of n: no leading zeros, a minus sign for negative numbers.
std::string IntToStr(int64_t n);

// Drops leading and trailing characters of code 32 or below (blanks and
// control characters); bytes of code 128 and above count as text.
std::string_view Trim(std::string_view text);

// ASCII case-insensitive comparison, as Windows compares INI names.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace kestrin

#endif  // KESTRIN_PLATFORM_CONVERT_H

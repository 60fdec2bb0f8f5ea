/*
 * Recognizes values changed by a spreadsheet rather than by hand, by comparing the old and new
 * text of a cell. The comparisons split both texts with ReadDecimal and work on whole digits, so
 * no rounding of doubles can blur the result. SpreadsheetNumberText stands apart and reads a
 * number that may have an exponent.
 */
#include "tables/spreadsheet_damage.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace kestrin {

namespace {

// A decimal number's parts: "-12.345" is negative, "12" and "345".
struct Decimal {
  bool negative = false;
  std::string_view whole;
  std::string_view fraction;
  bool has_point = false;
};

bool IsDigits(std::string_view text) {
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool ReadDecimal(std::string_view text, Decimal* d) {
  *d = Decimal();
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    d->negative = text[0] == '-';
    text.remove_prefix(1);
  }
  const size_t point = text.find('.');
  d->has_point = point != std::string_view::npos;
  d->whole = text.substr(0, point);
  d->fraction = d->has_point ? text.substr(point + 1) : std::string_view();
  // At most 18 digits in all, so that Digits can't overflow an int64_t. "12" and "0.5" pass; ".5"
  // and "12." don't.
  return !d->whole.empty() && d->whole.size() + d->fraction.size() <= 18 && IsDigits(d->whole) &&
         IsDigits(d->fraction) && (!d->has_point || !d->fraction.empty());
}

// The digits as a number, leading zeros and all.
int64_t Digits(std::string_view whole, std::string_view fraction) {
  int64_t n = 0;
  for (const char c : whole) n = n * 10 + (c - '0');
  for (const char c : fraction) n = n * 10 + (c - '0');
  return n;
}

}  // namespace

bool PointReadAsThousandsSeparator(std::string_view old_text, std::string_view new_text) {
  Decimal o, n;
  if (!ReadDecimal(old_text, &o) || !ReadDecimal(new_text, &n)) return false;
  // "1.234" turned into "1234" matches, as both give the digits 1234. Zero is left out, because
  // "0.000" and "0" are the same value.
  return o.fraction.size() == 3 && !n.has_point && o.negative == n.negative &&
         Digits(o.whole, o.fraction) == Digits(n.whole, "") && Digits(o.whole, o.fraction) != 0;
}

bool DecimalsCut(std::string_view old_text, std::string_view new_text) {
  Decimal o, n;
  if (!ReadDecimal(old_text, &o) || !ReadDecimal(new_text, &n)) return false;
  if (n.fraction.size() >= o.fraction.size()) return false;
  // The old value rounded half away from zero to the new one's places.
  int64_t cut = Digits(o.whole, o.fraction);
  // From "2.345" to "2.3" two places are dropped: dropped is 100 and (2345 + 50) / 100 gives 23,
  // the new digits. Signs are kept apart, so halves round away from zero.
  int64_t dropped = 1;
  for (size_t i = n.fraction.size(); i < o.fraction.size(); ++i) dropped *= 10;
  cut = (cut + dropped / 2) / dropped;
  const int64_t old_units = Digits(o.whole, o.fraction);
  if (cut * dropped == old_units) return false;  // nothing was cut
  // The sign counts only while something is left: "-0.04" may become "0.0".
  return cut == Digits(n.whole, n.fraction) && (cut == 0 || o.negative == n.negative);
}

// The scan admits only unsigned digits, points and an exponent, which keeps out "inf" and "nan"
// that from_chars would take. "1E5" gives 100000.
bool SpreadsheetNumberText(std::string_view text, double* value) {
  if (text.empty()) return false;
  size_t i = 0;
  while (i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == '.')) ++i;
  if (i == 0) return false;
  if (i < text.size()) {
    if (text[i] != 'E' && text[i] != 'e') return false;
    size_t k = i + 1;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
    const size_t digits = k;
    while (k < text.size() && text[k] >= '0' && text[k] <= '9') ++k;
    if (k != text.size() || k == digits) return false;
  }
  // from_chars takes no leading '+'; there is none here.
  const auto result = std::from_chars(text.data(), text.data() + text.size(), *value);
  // "1.2.3" passes the scan, but from_chars stops at the second point. *value may then have been
  // written although the result is false.
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

}  // namespace kestrin

#include "tables/value_parser.h"

#include <cstdio>
#include <string>

#include "fields/field_kind.h"

namespace kestrin {

namespace {

constexpr int kMaxExponentDigits = 9;
constexpr size_t kMaxIntegerDigits = 18;  // any 18-digit number fits an int64

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  return (c >= 'a' ? c - 'a' : c - 'A') + 10;
}

std::string_view Stripped(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool AllHexDigits(std::string_view text) {
  for (char c : text) {
    if (!IsHexDigit(c)) return false;
  }
  return !text.empty();
}

// A decimal number as digits times a power of ten: the digits are those
// written from the first to the last that isn't zero (the zeros around them
// move into the exponent), zero has none. Two texts have the same value
// exactly when their forms are equal. The digits are not copied: they are
// read from the text's whole and fraction parts.
struct Decimal {
  bool negative = false;
  std::string_view whole;     // the digits before the point, as written
  std::string_view fraction;  // the digits after it
  size_t first = 0;           // of the digits, counted through whole and fraction
  size_t count = 0;           // 0: the number is zero
  int64_t exponent = 0;
  bool exponent_form = false;  // written with "E"

  // Digit k of whole and fraction together.
  char At(size_t k) const { return k < whole.size() ? whole[k] : fraction[k - whole.size()]; }
  char Digit(size_t k) const { return At(first + k); }

  bool operator==(const Decimal& o) const {
    if (count == 0 && o.count == 0) return true;
    if (negative != o.negative || count != o.count || exponent != o.exponent) return false;
    for (size_t k = 0; k < count; ++k) {
      if (Digit(k) != o.Digit(k)) return false;
    }
    return true;
  }
};

// [+-] digits [. digits] [E [+-] digits], or [+-] . digits [E ...].
bool ParseDecimal(std::string_view t, Decimal* d) {
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) d->negative = t[i++] == '-';
  const size_t whole_start = i;
  while (i < t.size() && IsDigit(t[i])) ++i;
  d->whole = t.substr(whole_start, i - whole_start);
  if (i < t.size() && t[i] == '.') {
    const size_t fraction_start = ++i;
    while (i < t.size() && IsDigit(t[i])) ++i;
    d->fraction = t.substr(fraction_start, i - fraction_start);
  }
  const size_t all = d->whole.size() + d->fraction.size();
  if (all == 0) return false;
  int64_t exponent = 0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    int count = 0;
    while (i < t.size() && IsDigit(t[i])) {
      if (++count > kMaxExponentDigits) return false;
      exponent = exponent * 10 + (t[i++] - '0');
    }
    if (count == 0) return false;
    if (negative) exponent = -exponent;
    d->exponent_form = true;
  }
  if (i != t.size()) return false;
  exponent -= static_cast<int64_t>(d->fraction.size());
  size_t first = 0;
  while (first < all && d->At(first) == '0') ++first;
  if (first == all) {
    d->count = 0;
    d->exponent = 0;
    return true;
  }
  size_t last = all - 1;
  while (d->At(last) == '0') --last;
  exponent += static_cast<int64_t>(all - 1 - last);
  d->first = first;
  d->count = last + 1 - first;
  d->exponent = exponent;
  return true;
}

Status OutOfRange(const std::string& low, const std::string& high) {
  return Status::Message("out of range (" + low + " to " + high + ")");
}

const char kExponentNumber[] =
    "a number in exponent form: a spreadsheet probably shortened it; give the column a plain number format";

// A decimal value on the field's scale: the stored value for decimal and
// scaled fields, the shown integer for the derived number fields.
Status ParseNumber(const Field& field, const FieldScale& s, std::string_view text, int64_t* value) {
  Decimal d;
  if (!ParseDecimal(text, &d)) return Status::Message("not a number");
  if (d.exponent_form) return Status::Message(kExponentNumber);

  const ValueRange stored = StoredRange(field);
  int64_t low = INT32_MIN, high = INT32_MAX;
  if (field.shown == Shown::kDecimal || field.shown == Shown::kScaled) {
    low = stored.low;
    high = stored.high;
  }
  auto range = [&] { return OutOfRange(ShownUnitsText(field, low), ShownUnitsText(field, high)); };

  // The value in units of 10^-places; it must be whole.
  const int64_t shift = d.exponent + s.places;
  if (d.count != 0 && shift < 0) {
    if (s.places == 0 && s.step == 1) return Status::Message("not a whole number");
    return Status::Message("not on the field's scale (steps of " + UnitsText(s.step, s.places) + ")");
  }
  int64_t units = 0;
  if (d.count != 0) {
    if (d.count + static_cast<uint64_t>(shift) > kMaxIntegerDigits) return range();
    for (size_t k = 0; k < d.count; ++k) units = units * 10 + (d.Digit(k) - '0');
    for (int64_t k = 0; k < shift; ++k) units *= 10;
    if (d.negative) units = -units;
  }
  if (units % s.step != 0) {
    return Status::Message("not on the field's scale (steps of " + UnitsText(s.step, s.places) + ")");
  }
  const int64_t result = units / s.step + s.bias;
  if (result < low || result > high) return range();
  *value = result;
  return Status::Ok();
}

// The code a spreadsheet may have read as a number: digits, one E, digits.
bool LooksLikeExponent(std::string_view code) {
  const size_t e = code.find_first_of("Ee");
  if (e == std::string_view::npos || e == 0 || e + 1 == code.size()) return false;
  for (size_t i = 0; i < code.size(); ++i) {
    if (i != e && !IsDigit(code[i])) return false;
  }
  return true;
}

// The digits a hexadecimal value of the field may have, the largest value
// they may give, and the value of digits in range (int32 digits are its 32
// bits).
uint64_t HexHigh(const Field& field) {
  const int digits = HexDigitsHeld(field);
  return digits >= 16 ? static_cast<uint64_t>(INT64_MAX) : (uint64_t{1} << (4 * digits)) - 1;
}
int64_t HexResult(const Field& field, uint64_t v) {
  if (field.width == Width::kInt32) return static_cast<int32_t>(static_cast<uint32_t>(v));
  return static_cast<int64_t>(v);
}

Status ParseHex(const Field& field, std::string_view text, std::string_view old_text, int64_t* value) {
  // The code the table was exported with, turned into a number.
  old_text = Stripped(old_text);
  if (LooksLikeExponent(old_text)) {
    Decimal as_number, cell;
    const bool exempt = AllHexDigits(text) && text.size() == old_text.size();
    if (!exempt && ParseDecimal(old_text, &as_number) && ParseDecimal(text, &cell) && cell == as_number &&
        text != old_text) {
      std::string code(old_text);
      return Status::Message("probably the code " + code + ", read by a spreadsheet as the number " +
                             std::string(text) + "; format the column as text and enter " + code + " again");
    }
  }
  if (!AllHexDigits(text)) {
    Decimal d;
    if (ParseDecimal(text, &d) && d.exponent_form) {
      return Status::Message(
          "a number in exponent form, not hexadecimal digits: a spreadsheet probably read a code such as 1E05 as a "
          "number; format the column as text");
    }
    return Status::Message("not hexadecimal digits");
  }
  const int digits = HexDigitsHeld(field);
  const uint64_t high = HexHigh(field);
  uint64_t v = 0;
  for (char c : text) {
    v = v * 16 + static_cast<uint64_t>(HexValue(c));
    if (v > high) {
      if (field.shown == Shown::kRowNumber) return Status::Message("out of range");
      return OutOfRange(std::string(static_cast<size_t>(digits), '0'), std::string(static_cast<size_t>(digits), 'F'));
    }
  }
  *value = HexResult(field, v);
  return Status::Ok();
}

}  // namespace

ValueParser::ValueParser(const Field& field) : field_(&field) {
  const FieldScale s = ScaleOf(field);
  places_ = s.places;
  step_ = s.step;
  bias_ = s.bias;
  if (field.shown == Shown::kDecimal || field.shown == Shown::kScaled) {
    low_ = StoredRange(field).low;
    high_ = StoredRange(field).high;
  }
  hex_high_ = HexHigh(field);
}

bool ValueParser::Quick(std::string_view text, int64_t* value) const {
  switch (ValueFormOf(*field_)) {
    case ValueForm::kHexDigits:
      return PlainHex(text, value);
    case ValueForm::kText:
      return false;
    case ValueForm::kNumber:
      break;
  }
  return PlainNumber(text, value);
}

// Hexadecimal digits in range: what ParseHex takes when there is no
// exported text to compare with.
bool ValueParser::PlainHex(std::string_view text, int64_t* value) const {
  if (text.empty()) return false;
  uint64_t v = 0;
  for (char c : text) {
    if (!IsHexDigit(c)) return false;
    v = v * 16 + static_cast<uint64_t>(HexValue(c));
    if (v > hex_high_) return false;
  }
  *value = HexResult(*field_, v);
  return true;
}

Status ValueParser::Parse(std::string_view text, std::string_view old_text, int64_t* value) const {
  text = Stripped(text);
  if (ValueFormOf(*field_) == ValueForm::kText) {
    return Status::Message("a text, not a number");
  }
  if (text.empty()) return Status::Message("empty");
  if (ValueFormOf(*field_) == ValueForm::kHexDigits) {
    return ParseHex(*field_, text, old_text, value);
  }
  if (PlainNumber(text, value)) return Status::Ok();
  FieldScale s;
  s.places = places_;
  s.step = step_;
  s.bias = bias_;
  return ParseNumber(*field_, s, text, value);
}

// [+-] digits [. digits] with at most 18 digits from the first one that
// isn't zero up to the last decimal place of the scale, whose value is on
// the scale and in range: the form the export writes. The value is the one
// ParseNumber gives; anything else is left to ParseNumber, and so are the
// messages.
bool ValueParser::PlainNumber(std::string_view text, int64_t* value) const {
  const char* p = text.data();
  const char* const end = p + text.size();
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  uint64_t units = 0;
  int digits = 0;     // counted from the first that isn't zero
  bool any = false;   // a digit at all
  for (; p != end && IsDigit(*p); ++p) {
    any = true;
    if (units == 0 && *p == '0') continue;
    if (++digits > static_cast<int>(kMaxIntegerDigits)) return false;
    units = units * 10 + static_cast<uint64_t>(*p - '0');
  }
  int places = 0;  // decimals taken into units
  if (p != end && *p == '.') {
    for (++p; p != end && IsDigit(*p); ++p) {
      any = true;
      if (places == places_) {
        if (*p != '0') return false;  // between the scale's steps
        continue;
      }
      ++places;
      if ((units != 0 || *p != '0') && ++digits > static_cast<int>(kMaxIntegerDigits)) return false;
      units = units * 10 + static_cast<uint64_t>(*p - '0');
    }
  }
  if (!any || p != end) return false;
  for (; places < places_; ++places) {
    if (units != 0) ++digits;
    units *= 10;
  }
  if (digits > static_cast<int>(kMaxIntegerDigits)) return false;
  const int64_t signed_units = negative ? -static_cast<int64_t>(units) : static_cast<int64_t>(units);
  if (signed_units % step_ != 0) return false;
  const int64_t result = signed_units / step_ + bias_;
  if (result < low_ || result > high_) return false;
  *value = result;
  return true;
}

Status ParseValueText(const Field& field, std::string_view text, int64_t* value) {
  return ValueParser(field).Parse(text, std::string_view(), value);
}

Status ParseValueText(const Field& field, std::string_view text, std::string_view old_text, int64_t* value) {
  return ValueParser(field).Parse(text, old_text, value);
}

}  // namespace kestrin

/*
 * Appends one value to a string under a printf-style format, writing simple formats by hand and
 * leaving the others to vsnprintf. The constructor parses the format once and sets own_ if the
 * hand-written path can take it. AppendInteger, AppendFixed and AppendText test that flag, then
 * either write the text themselves or call Printf; AppendDouble always uses Printf. WriteInteger
 * and WriteFixed don't test it, so their caller must, and must supply the room.
 */
#include "construct/column_format.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

namespace kestrin {

namespace {

// Room for the widest text the format writes itself: prefix, the padded
// conversion and suffix.
constexpr size_t kRoom = 128;
constexpr size_t kLiteralRoom = 48;  // prefix and suffix together at most
constexpr int kWidthRoom = 48;       // widths beyond this go to snprintf

// The digits of v in base 10 or 16 (upper case), written backwards so that
// they end at end; returns where they begin.
char* Digits(uint64_t v, bool hex, char* end) {
  char* p = end;
  if (hex) {
    // The loop body runs before the test so that 0 still gives one digit.
    do {
      *--p = "0123456789ABCDEF"[v & 0xF];
      v >>= 4;
    } while (v != 0);
  } else {
    do {
      *--p = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v != 0);
  }
  return p;
}

// Negating as unsigned keeps the smallest int64_t defined: its magnitude, 2^63, doesn't fit the
// signed type.
uint64_t Magnitude(int64_t v) { return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v); }

}  // namespace

ColumnFormat::ColumnFormat(std::string format) : format_(std::move(format)) {
  if (!ParsePrintFormat(format_.c_str(), &parts_)) return;
  // These limits keep the text within kRoom: 48 literal bytes plus the larger of width 48 and 22 +
  // 18 make 96 at most.
  if (parts_.prefix.size() + parts_.suffix.size() > kLiteralRoom || parts_.width > kWidthRoom) return;
  switch (parts_.conversion) {
    case 'd':
    case 'X':
      // A precision on d or X asks printf for a minimum number of digits, which WriteConverted
      // doesn't produce.
      own_ = parts_.precision < 0;
      break;
    case 'f':
      own_ = parts_.precision >= 0 && parts_.precision <= 18 && !parts_.long_long;
      break;
    case 's':
      own_ = parts_.precision < 0 && !parts_.zero && !parts_.long_long;
      break;
    default:
      break;
  }
  if (own_ && parts_.conversion != 's') {
    // Sign and up to 20 digits, or a fixed-point number of up to 19 digits
    // before the point, whichever the width doesn't exceed.
    const size_t widest = 22 + static_cast<size_t>(parts_.precision > 0 ? parts_.precision : 0);
    const size_t width = static_cast<size_t>(parts_.width);
    // For example, %5.1f without literals has widest = 23 and width = 5, so the bound is 23.
    bound_ = parts_.prefix.size() + parts_.suffix.size() + (width > widest ? width : widest);
  }
}

// The copy keeps the parsed parts but has own_ off, so the same format goes through vsnprintf.
ColumnFormat ColumnFormat::ByPrintf() const {
  ColumnFormat printed = *this;
  printed.own_ = false;
  return printed;
}

// The argument must already have the type the conversion reads, since nothing converts it on the
// way. If vsnprintf fails, out stays unchanged.
void ColumnFormat::Printf(std::string* out, ...) const {
  char small[256];
  va_list args;
  va_start(args, out);
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(small, sizeof small, format_.c_str(), copy);
  va_end(copy);
  if (n >= 0 && static_cast<size_t>(n) < sizeof small) {
    out->append(small, static_cast<size_t>(n));
  } else if (n >= 0) {
    const size_t old = out->size();
    out->resize(old + static_cast<size_t>(n) + 1);
    std::vsnprintf(&(*out)[old], static_cast<size_t>(n) + 1, format_.c_str(), args);
    out->resize(old + static_cast<size_t>(n));
  }
  va_end(args);
}

// Writes prefix, padded number and suffix at p and returns the position after them, with no
// terminating zero. Blanks go outside the sign but zeros between sign and digits: -42 in width 6
// becomes "   -42", "-00042" or, left-aligned, "-42   ". As in printf, left alignment wins over
// zero padding.
char* ColumnFormat::WriteConverted(const char* digits, size_t count, bool negative, char* p) const {
  for (char c : parts_.prefix) *p++ = c;
  const size_t body = count + (negative ? 1 : 0);
  const size_t width = static_cast<size_t>(parts_.width);
  const size_t pad = width > body ? width - body : 0;
  if (parts_.left) {
    if (negative) *p++ = '-';
    for (size_t i = 0; i < count; ++i) *p++ = digits[i];
    for (size_t i = 0; i < pad; ++i) *p++ = ' ';
  } else if (parts_.zero) {
    if (negative) *p++ = '-';
    for (size_t i = 0; i < pad; ++i) *p++ = '0';
    for (size_t i = 0; i < count; ++i) *p++ = digits[i];
  } else {
    for (size_t i = 0; i < pad; ++i) *p++ = ' ';
    if (negative) *p++ = '-';
    for (size_t i = 0; i < count; ++i) *p++ = digits[i];
  }
  for (char c : parts_.suffix) *p++ = c;
  return p;
}

void ColumnFormat::AppendInteger(int64_t value, std::string* out) const {
  if (!own_ || (parts_.conversion != 'd' && parts_.conversion != 'X')) {
    // A variable argument is read with the size the format names, so the cast has to follow
    // long_long.
    if (parts_.long_long) {
      Printf(out, static_cast<long long>(value));
    } else {
      Printf(out, static_cast<int>(value));
    }
    return;
  }
  char text[kRoom];
  out->append(text, static_cast<size_t>(WriteInteger(value, text) - text));
}

char* ColumnFormat::WriteInteger(int64_t value, char* p) const {
  char digits[24];
  char* const end = digits + sizeof digits;
  bool negative = false;
  char* begin;
  if (parts_.conversion == 'X') {
    // %X converts its argument to unsigned: an int keeps its low 32 bits.
    const uint64_t bits = parts_.long_long ? static_cast<uint64_t>(value) : static_cast<uint32_t>(value);
    begin = Digits(bits, true, end);
  } else {
    // Without long_long only the low 32 bits count, as for an int argument: 4294967295 prints as
    // -1.
    const int64_t v = parts_.long_long ? value : static_cast<int32_t>(static_cast<uint32_t>(value));
    negative = v < 0;
    begin = Digits(Magnitude(v), false, end);
  }
  return WriteConverted(begin, static_cast<size_t>(end - begin), negative, p);
}

// WriteFixed places the point by the format's own precision, so units counted in another number of
// decimals can't use it.
bool ColumnFormat::WritesFixed(int decimals) const {
  return own_ && parts_.conversion == 'f' && parts_.precision == decimals;
}

// The value is units / 10^decimals: 1234 with 2 decimals is 12.34. If the precision differs, the
// quotient goes to printf as a double, which rounds it.
void ColumnFormat::AppendFixed(int64_t units, int decimals, std::string* out) const {
  if (!WritesFixed(decimals)) {
    double scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    AppendDouble(static_cast<double>(units) / scale, out);
    return;
  }
  char text[kRoom];
  out->append(text, static_cast<size_t>(WriteFixed(units, text) - text));
}

char* ColumnFormat::WriteFixed(int64_t units, char* p) const {
  // Integer part, point and exactly `precision` digits of the magnitude.
  char digits[48];
  char* const end = digits + sizeof digits;
  // The digits come from the magnitude and the sign from units, so a small negative value keeps
  // its minus. With precision 2, units -5 gives "05", then the point, then "0" from the remaining
  // m, and so "-0.05".
  uint64_t m = Magnitude(units);
  char* d = end;
  for (int i = 0; i < parts_.precision; ++i) {
    *--d = static_cast<char>('0' + m % 10);
    m /= 10;
  }
  if (parts_.precision > 0) *--d = '.';
  d = Digits(m, false, d);
  return WriteConverted(d, static_cast<size_t>(end - d), units < 0, p);
}

void ColumnFormat::AppendDouble(double value, std::string* out) const { Printf(out, value); }

// The text may have any length, so it goes straight into out and not through a kRoom buffer. The
// width only pads; a longer text is kept whole.
void ColumnFormat::AppendText(std::string_view text, std::string* out) const {
  if (own_ && parts_.conversion == 's') {
    const size_t width = static_cast<size_t>(parts_.width);
    const size_t pad = text.size() < width ? width - text.size() : 0;
    out->append(parts_.prefix);
    if (!parts_.left) out->append(pad, ' ');
    out->append(text);
    if (parts_.left) out->append(pad, ' ');
    out->append(parts_.suffix);
    return;
  }
  // A text holding a zero byte ends there for printf.
  const std::string copy(text);
  Printf(out, copy.c_str());
}

}  // namespace kestrin

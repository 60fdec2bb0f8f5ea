#include "text/column_format.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>

#include "text/decimal_digits.h"
#include "text/hex_digits.h"

namespace kestrin {

namespace {

// Room for the widest text the format writes itself: prefix, the padded
// conversion and suffix, and the blocks written whole behind them.
constexpr size_t kRoom = 256;
constexpr size_t kLiteralRoom = 48;  // prefix and suffix together at most
constexpr int kWidthRoom = 48;       // widths beyond this go to snprintf
// Short literals, padding and digits are written as blocks of this size,
// whatever their length: the room asked for covers what lies behind them.
constexpr size_t kBlock = 16;
constexpr size_t kDigitsBlock = 32;  // room for the digits of any integer, at most 20
constexpr size_t kSlack = 2 * kBlock + kDigitsBlock;

// n bytes of text at p, written as one block when they fit in one; text
// holds at least kBlock bytes.
char* PutLiteral(const char* text, size_t n, char* p) {
  if (n <= kBlock) {
    std::memcpy(p, text, kBlock);
  } else {
    std::memcpy(p, text, n);
  }
  return p + n;
}

// n copies of c at p, likewise.
char* PutPad(char c, size_t n, char* p) {
  if (n <= kBlock) {
    std::memset(p, c, kBlock);
  } else {
    std::memset(p, c, n);
  }
  return p + n;
}

}  // namespace

ColumnFormat::ColumnFormat(std::string format) : format_(std::move(format)) {
  if (!ParsePrintFormat(format_.c_str(), &parts_)) return;
  if (parts_.prefix.size() + parts_.suffix.size() > kLiteralRoom || parts_.width > kWidthRoom) return;
  switch (parts_.conversion) {
    case 'd':
    case 'X':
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
    bound_ = parts_.prefix.size() + parts_.suffix.size() + (width > widest ? width : widest) + kSlack;
    for (int i = 0; i < parts_.precision; ++i) unit_ *= 10;
  }
  parts_.prefix.copy(prefix_, sizeof prefix_);
  parts_.suffix.copy(suffix_, sizeof suffix_);
}

ColumnFormat ColumnFormat::ByPrintf() const {
  ColumnFormat printed = *this;
  printed.own_ = false;
  return printed;
}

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

template <typename Put>
char* ColumnFormat::WriteConverted(size_t count, bool negative, char* p, Put put) const {
  p = PutLiteral(prefix_, parts_.prefix.size(), p);
  const size_t body = count + (negative ? 1 : 0);
  const size_t width = static_cast<size_t>(parts_.width);
  const size_t pad = width > body ? width - body : 0;
  if (parts_.left) {
    *p = '-';
    p += negative ? 1 : 0;
    put(p);
    p = PutPad(' ', pad, p + count);
  } else if (parts_.zero) {
    *p = '-';
    p += negative ? 1 : 0;
    p = PutPad('0', pad, p);
    put(p);
    p += count;
  } else {
    p = PutPad(' ', pad, p);
    *p = '-';
    p += negative ? 1 : 0;
    put(p);
    p += count;
  }
  return PutLiteral(suffix_, parts_.suffix.size(), p);
}

void ColumnFormat::AppendInteger(int64_t value, std::string* out) const {
  if (!own_ || (parts_.conversion != 'd' && parts_.conversion != 'X')) {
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
  if (parts_.conversion == 'X') {
    // %X converts its argument to unsigned: an int keeps its low 32 bits.
    const uint64_t bits = parts_.long_long ? static_cast<uint64_t>(value) : static_cast<uint32_t>(value);
    const size_t count = HexCount(bits);
    return WriteConverted(count, false, p, [&](char* q) { PutHex(bits, count, q + count); });
  }
  const int64_t v = parts_.long_long ? value : static_cast<int32_t>(static_cast<uint32_t>(value));
  const uint64_t m = Magnitude(v);
  const size_t count = DecimalCount(m);
  return WriteConverted(count, v < 0, p, [&](char* q) { PutDecimal(m, count, q + count); });
}

bool ColumnFormat::WritesFixed(int decimals) const {
  return own_ && parts_.conversion == 'f' && parts_.precision == decimals;
}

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
  // Integer part, point and exactly `precision` digits of the magnitude
  // (at most 18).
  const size_t decimals = static_cast<size_t>(parts_.precision > 0 ? parts_.precision : 0);
  const uint64_t m = Magnitude(units);
  const uint64_t whole = WholeOfUnits(m, decimals, unit_);
  const uint64_t fraction = m - whole * unit_;
  const size_t whole_count = DecimalCount(whole);
  const size_t count = whole_count + (decimals > 0 ? 1 + decimals : 0);
  return WriteConverted(count, units < 0, p, [&](char* q) {
    PutDecimal(whole, whole_count, q + whole_count);
    if (decimals > 0) {
      q[whole_count] = '.';
      PutDecimal(fraction, decimals, q + count);
    }
  });
}

void ColumnFormat::AppendDouble(double value, std::string* out) const { Printf(out, value); }

size_t ColumnFormat::TextRoom(size_t size) const {
  const size_t width = static_cast<size_t>(parts_.width);
  return parts_.prefix.size() + (size > width ? size : width) + parts_.suffix.size();
}

char* ColumnFormat::WriteText(std::string_view text, char* p) const {
  const size_t width = static_cast<size_t>(parts_.width);
  const size_t pad = text.size() < width ? width - text.size() : 0;
  std::memcpy(p, parts_.prefix.data(), parts_.prefix.size());
  p += parts_.prefix.size();
  if (!parts_.left) {
    std::memset(p, ' ', pad);
    p += pad;
  }
  if (!text.empty()) std::memcpy(p, text.data(), text.size());
  p += text.size();
  if (parts_.left) {
    std::memset(p, ' ', pad);
    p += pad;
  }
  std::memcpy(p, parts_.suffix.data(), parts_.suffix.size());
  return p + parts_.suffix.size();
}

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

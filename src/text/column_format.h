// ColumnFormat: a column's printf format, prepared once so that its text for
// an integer or a fixed-point value is written without printf, with exactly
// the characters snprintf writes in the "C" locale.
//
//   ColumnFormat f("  ofs06:%3d%%");  f.AppendInteger(7, &line)   "  ofs06:  7%"
//   ColumnFormat v(" %7.3f");         v.AppendFixed(-1234, 3, &line)   "  -1.234"
//
// It writes the conversions d and X (flags '-' and '0', a width, the length
// "ll"), f for values given as integer units of 10^-precision, and s. Any
// other format (more flags, a precision on an integer, an over-long text)
// is handed to snprintf as it is, so every format gives printf's text.
#ifndef KESTRIN_TEXT_COLUMN_FORMAT_H
#define KESTRIN_TEXT_COLUMN_FORMAT_H

#include <cstdint>
#include <string>
#include <string_view>

#include "fields/print_format.h"

namespace kestrin {

class ColumnFormat {
 public:
  ColumnFormat() = default;
  explicit ColumnFormat(std::string format);

  const std::string& format() const { return format_; }

  // The same format with every text made by snprintf.
  ColumnFormat ByPrintf() const;
  const PrintFormat& parts() const { return parts_; }

  // The format applied to value, passed to printf as an int for d and X
  // (X shows its low 32 bits), as a long long with "ll". A value out of an
  // int's range under d without "ll" is the caller's mistake.
  void AppendInteger(int64_t value, std::string* out) const;

  // True when AppendFixed writes the text itself for this many decimals:
  // an f conversion whose precision is decimals.
  bool WritesFixed(int decimals) const;

  // The format applied to units * 10^-decimals. Exact when WritesFixed:
  // the digits come from the integer, as %f would round a double that close
  // to it. Otherwise the quotient goes to snprintf as a double.
  void AppendFixed(int64_t units, int decimals, std::string* out) const;

  // The format applied to a double (an f conversion), by snprintf.
  void AppendDouble(double value, std::string* out) const;

  // The format applied to a text (an s conversion): padded to the width
  // on the side the '-' flag says, never cut.
  void AppendText(std::string_view text, std::string* out) const;

  // For writing a text straight into a buffer: whether WriteText may be
  // used (an s conversion the format writes itself), the most characters
  // it writes for a text of this size, and the writing itself.
  bool WritesText() const { return own_ && parts_.conversion == 's'; }
  size_t TextRoom(size_t size) const;
  char* WriteText(std::string_view text, char* p) const;

  // For writing straight into a buffer: the room WriteInteger and
  // WriteFixed need at p (the most characters they write, and some more
  // that they may overwrite behind the text), or 0 when the format goes to
  // snprintf (then neither may be called). WriteFixed also needs
  // WritesFixed(precision).
  size_t bound() const { return bound_; }
  char* WriteInteger(int64_t value, char* p) const;
  char* WriteFixed(int64_t units, char* p) const;

 private:
  // Prefix, the conversion's text (its sign and the count characters put
  // writes at the place it is given) padded to the width, suffix, at p.
  template <typename Put>
  char* WriteConverted(size_t count, bool negative, char* p, Put put) const;
  void Printf(std::string* out, ...) const;

  std::string format_;
  PrintFormat parts_;
  bool own_ = false;  // false: every text comes from snprintf
  size_t bound_ = 0;
  uint64_t unit_ = 1;  // 10^precision: units per whole of WriteFixed
  // Prefix and suffix, each followed by zeros up to the size of the array,
  // so that a short one is copied as one block of a fixed size.
  char prefix_[64] = {};
  char suffix_[64] = {};
};

}  // namespace kestrin

#endif  // KESTRIN_TEXT_COLUMN_FORMAT_H

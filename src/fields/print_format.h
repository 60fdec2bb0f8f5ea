// PrintFormat: a printf format with exactly one conversion, taken apart into
// the literal text before and after it and the conversion's parts. The field
// tables write every column as such a format; the value texts of the export
// and the comparison are built from the same conversion without its padding.
//
//   "  wr:%5.1f%%"  prefix "  wr:", width 5, precision 1, 'f', suffix "%"
#ifndef KESTRIN_FIELDS_PRINT_FORMAT_H
#define KESTRIN_FIELDS_PRINT_FORMAT_H

#include <string>

namespace kestrin {

struct PrintFormat {
  std::string prefix;  // literal text, "%%" already turned into "%"
  std::string suffix;
  bool left = false;   // '-' flag
  bool zero = false;   // '0' flag
  int width = 0;
  int precision = -1;  // -1: none given
  bool long_long = false;  // length "ll": the value is a long long
  char conversion = 0; // 'd', 'X', 'f' or 's'
};

// Parses format; false when it holds no conversion, more than one, or one of
// another kind than d, X, f and s (d and X may have the length "ll").
bool ParsePrintFormat(const char* format, PrintFormat* out);

}  // namespace kestrin

#endif  // KESTRIN_FIELDS_PRINT_FORMAT_H

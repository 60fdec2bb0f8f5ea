/*
 * Takes a printf format apart in one pass, with a single pointer moving through literals and the
 * conversion.
 */
#include "fields/print_format.h"

#include <cctype>

namespace kestrin {

bool ParsePrintFormat(const char* format, PrintFormat* out) {
  *out = PrintFormat{};
  // Chooses where literal text goes and makes a second conversion fail; "%%" counts as text, not
  // as a conversion.
  bool seen = false;
  for (const char* p = format; *p != '\0'; ++p) {
    std::string* literal = seen ? &out->suffix : &out->prefix;
    if (*p != '%') {
      literal->push_back(*p);
      continue;
    }
    ++p;
    if (*p == '%') {
      literal->push_back('%');
      continue;
    }
    if (seen) return false;
    seen = true;
    for (;; ++p) {
      if (*p == '-') {
        out->left = true;
      } else if (*p == '0') {
        out->zero = true;
      } else {
        break;
      }
    }
    while (std::isdigit(static_cast<unsigned char>(*p))) out->width = out->width * 10 + (*p++ - '0');
    if (*p == '.') {
      ++p;
      // A point without digits means precision 0, not -1.
      out->precision = 0;
      while (std::isdigit(static_cast<unsigned char>(*p))) out->precision = out->precision * 10 + (*p++ - '0');
    }
    if (p[0] == 'l' && p[1] == 'l' && (p[2] == 'd' || p[2] == 'X')) {
      out->long_long = true;
      p += 2;
    }
    // The terminator fails here too, so a format ending inside its conversion never lets the loop
    // step past the end.
    if (*p != 'd' && *p != 'X' && *p != 'f' && *p != 's') return false;
    out->conversion = *p;
  }
  return seen;
}

}  // namespace kestrin

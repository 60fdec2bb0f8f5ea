#include "text/latin1_text.h"

namespace kestrin {

void AppendLatin1AsUtf8(std::string_view text, std::string* out) {
  for (const char c : text) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out->push_back(c);
    } else {
      out->push_back(static_cast<char>(0xC0 | (b >> 6)));
      out->push_back(static_cast<char>(0x80 | (b & 0x3F)));
    }
  }
}

std::string Latin1AsUtf8(std::string_view text) {
  std::string out;
  AppendLatin1AsUtf8(text, &out);
  return out;
}

}  // namespace kestrin

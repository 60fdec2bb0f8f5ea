/*
 * Converts between one byte per character and UTF-8. Widening can't fail, since every byte is a
 * character; the way back checks each sequence in full and stops at the first it can't turn into
 * one byte. What was converted before the stop stays in out, so callers must go by the result.
 */
#include "text/latin1_text.h"

#include <cstdint>
#include <cstdio>

namespace kestrin {

void AppendLatin1AsUtf8(std::string_view text, std::string* out) {
  for (const char c : text) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out->push_back(c);
    } else {
      // Two bytes suffice up to FF: E9 gives C0 | 3 = C3 and 80 | 29 = A9.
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

bool Utf8AsLatin1(std::string_view text, std::string* out, std::string* why) {
  out->clear();
  for (size_t i = 0; i < text.size();) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      out->push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    // The length of the sequence and its first bits; a byte that can't
    // begin one, or a sequence cut short, is no UTF-8.
    const size_t length = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    uint32_t code = length == 2 ? (b & 0x1Fu) : length == 3 ? (b & 0x0Fu) : (b & 0x07u);
    bool valid = length != 0 && i + length <= text.size();
    for (size_t k = 1; valid && k < length; ++k) {
      const unsigned char c = static_cast<unsigned char>(text[i + k]);
      valid = (c & 0xC0) == 0x80;
      code = (code << 6) | (c & 0x3Fu);
    }
    // Overlong forms are no UTF-8 either.
    static constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    // C1 81 would decode to 41, below the 80 that two bytes must reach, so it is refused; valid is
    // tested first because code means nothing after a broken sequence.
    if (!valid || code < kLeast[length] || code > 0x10FFFF) {
      *why = "not UTF-8 text: save the table as UTF-8";
      return false;
    }
    if (code > 0xFF) {
      char shown[16];
      std::snprintf(shown, sizeof shown, "U+%04X", static_cast<unsigned>(code));
      *why = "the character '" + std::string(text.substr(i, length)) + "' (" + shown +
             ") is not one the string list can hold (one byte per character: U+0000 to U+00FF)";
      return false;
    }
    out->push_back(static_cast<char>(code));
    i += length;
  }
  return true;
}

}  // namespace kestrin

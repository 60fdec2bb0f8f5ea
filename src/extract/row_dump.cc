#include "extract/row_dump.h"

#include <array>

namespace kestrin {

namespace {

// "00" ... "FF", two characters per byte value.
constexpr std::array<char, 512> MakeHexPairs() {
  std::array<char, 512> table{};
  const char digits[] = "0123456789ABCDEF";
  for (int b = 0; b < 256; ++b) {
    table[2 * b] = digits[b >> 4];
    table[2 * b + 1] = digits[b & 15];
  }
  return table;
}
constexpr std::array<char, 512> kHexPairs = MakeHexPairs();

inline char* PutHex(char* out, uint8_t b) {
  out[0] = kHexPairs[2 * b];
  out[1] = kHexPairs[2 * b + 1];
  return out + 2;
}

}  // namespace

bool WriteRowDump(const ByteReader& file, const Piece& piece, int32_t row_length, OutputFile* out) {
  const uint64_t words_per_line = row_length < 1 ? 1 : static_cast<uint64_t>(row_length);
  const uint64_t words = (uint64_t{piece.length} + 1) / 2;
  // The output goes through a chunk of whole words; a line of any length is
  // written without holding it in memory at once.
  constexpr size_t kChunk = 64 * 1024;
  char chunk[kChunk];
  char* cursor = chunk;
  char* const limit = chunk + kChunk - 8;  // room for one word, a blank and CR LF
  const uint8_t* bytes = file.data() + piece.offset;
  const uint64_t whole_words = piece.length / 2;
  uint64_t in_line = 0;
  for (uint64_t w = 0; w < words; ++w) {
    if (in_line > 0) *cursor++ = ' ';
    if (w < whole_words) {
      cursor = PutHex(cursor, bytes[2 * w]);
      cursor = PutHex(cursor, bytes[2 * w + 1]);
    } else {
      // Odd length: the last byte and the one behind it (zero at the file end).
      uint64_t last = uint64_t{piece.offset} + piece.length - 1;
      cursor = PutHex(cursor, file.U8(static_cast<size_t>(last)));
      cursor = PutHex(cursor, file.U8(static_cast<size_t>(last + 1)));
    }
    if (++in_line == words_per_line || w + 1 == words) {
      *cursor++ = '\r';
      *cursor++ = '\n';
      in_line = 0;
    }
    if (cursor >= limit) {
      if (!out->Write(chunk, static_cast<size_t>(cursor - chunk))) return false;
      cursor = chunk;
    }
  }
  return out->Write(chunk, static_cast<size_t>(cursor - chunk));
}

}  // namespace kestrin

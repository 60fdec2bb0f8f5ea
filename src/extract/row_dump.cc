#include "extract/row_dump.h"

#include <array>
#include <cstring>

namespace kestrin {

namespace {

// "00" ... "FF": the two upper-case digits of each byte value as a 16-bit
// number, the first digit in the low byte.
constexpr std::array<uint16_t, 256> MakePairTexts() {
  std::array<uint16_t, 256> table{};
  const char digits[] = "0123456789ABCDEF";
  for (int b = 0; b < 256; ++b)
    table[b] = static_cast<uint16_t>(static_cast<uint8_t>(digits[b >> 4]) | (static_cast<uint8_t>(digits[b & 15]) << 8));
  return table;
}
constexpr std::array<uint16_t, 256> kPairTexts = MakePairTexts();

// The four digits of a word and a blank. The two digit pairs and the blank
// are put together in one 64-bit number and stored at once; the three bytes
// behind the blank are scratch that the next word or the line end
// overwrites, so the buffer needs 3 spare bytes behind its limit.
inline char* PutWordText(char* out, uint8_t first, uint8_t second) {
  const uint64_t text = uint64_t{kPairTexts[first]} | (uint64_t{kPairTexts[second]} << 16) | (uint64_t{' '} << 32);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  for (int i = 0; i < 5; ++i) out[i] = static_cast<char>((text >> (8 * i)) & 0xFF);
#else
  std::memcpy(out, &text, sizeof text);
#endif
  return out + 5;
}

}  // namespace

bool WriteRowDump(const ByteReader& file, const Piece& piece, int32_t row_length, OutputFile* out) {
  const uint64_t words_per_line = row_length < 1 ? 1 : static_cast<uint64_t>(row_length);
  const uint64_t whole_words = piece.length / 2;
  const uint64_t words = (uint64_t{piece.length} + 1) / 2;
  const uint8_t* bytes = file.data() + piece.offset;

  // Lines are built in a chunk that is handed on whenever it is full, so a
  // line of any length is written without holding it in memory at once.
  // Every word goes in as four digits and a blank; at the end of a line the
  // last blank becomes CR and LF follows. The chunk is handed on only before
  // a word, never between a line's last word and its CR LF.
  constexpr size_t kChunk = 64 * 1024;
  constexpr size_t kWordText = 5;
  char chunk[kChunk + 8];  // 3 scratch bytes of PutWordText behind the limit
  char* cursor = chunk;
  char* const limit = chunk + kChunk - 1;  // keeps one byte for the LF

  const uint64_t line_text = kWordText * words_per_line + 1;
  uint64_t w = 0;
  while (w < words) {
    // Whole lines of whole words, as many as the chunk holds, go in one run.
    const uint64_t room_lines = cursor < limit ? static_cast<uint64_t>(limit - cursor) / line_text : 0;
    const uint64_t whole_lines = (whole_words - w) / words_per_line;
    if (room_lines > 0 && whole_lines > 0) {
      const uint64_t lines = room_lines < whole_lines ? room_lines : whole_lines;
      const uint8_t* p = bytes + 2 * w;
      for (uint64_t l = 0; l < lines; ++l) {
        for (uint64_t k = 0; k < words_per_line; ++k, p += 2) cursor = PutWordText(cursor, p[0], p[1]);
        cursor[-1] = '\r';
        *cursor++ = '\n';
      }
      w += lines * words_per_line;
      continue;
    }
    // Otherwise one line, word by word, handing the chunk on when it fills:
    // a line longer than the chunk, the short last line, the odd last word.
    const uint64_t line_end = w + (words - w < words_per_line ? words - w : words_per_line);
    while (w < line_end) {
      // The LF of the line before may stand right at the limit.
      const uint64_t room = cursor < limit ? static_cast<uint64_t>(limit - cursor) / kWordText : 0;
      if (room == 0) {
        if (!out->Write(chunk, static_cast<size_t>(cursor - chunk))) return false;
        cursor = chunk;
        continue;
      }
      const uint64_t stop = line_end - w < room ? line_end : w + room;
      const uint64_t whole_stop = stop < whole_words ? stop : whole_words;
      for (; w < whole_stop; ++w) cursor = PutWordText(cursor, bytes[2 * w], bytes[2 * w + 1]);
      if (w < stop) {
        // Odd length: the last byte and the one behind it (zero at the file end).
        const uint64_t last = uint64_t{piece.offset} + piece.length - 1;
        cursor = PutWordText(cursor, file.U8(static_cast<size_t>(last)), file.U8(static_cast<size_t>(last + 1)));
        ++w;
      }
    }
    cursor[-1] = '\r';
    *cursor++ = '\n';
  }
  return out->Write(chunk, static_cast<size_t>(cursor - chunk));
}

}  // namespace kestrin

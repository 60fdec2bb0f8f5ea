#include "extract/record_text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kestrin {

size_t CopyUnitLowBytesOneByOne(const ByteReader& file, size_t at, size_t n, char* line) {
  size_t u = 0;
  for (; u < n; ++u) {
    char c = static_cast<char>(file.U8(at + 2 * u));
    if (c == 0) break;
    if (c == '\r' || c == '\n') c = '?';
    line[u] = c;
  }
  return u;
}

size_t CopyZeroEndedTextOneByOne(const ByteReader& file, size_t at, size_t length, char* line) {
  size_t i = 0;
  for (; i < length; ++i) {
    const uint8_t c = file.U8(at + i);
    if (c == 0) break;
    line[i] = static_cast<char>(c);
  }
  return i;
}

size_t CopyUnitLowBytes(const ByteReader& file, size_t at, size_t n, char* line) {
  size_t u = 0;
#if defined(__SSE2__)
  // Thirty-two units (64 bytes) at a time while the file holds all of them:
  // their low bytes packed into two blocks, CR and LF replaced, both stored
  // whole. The line ends at the first zero byte or at the record's end,
  // whichever comes first: one mark for each, and the lowest mark wins, so a
  // short record costs one pass without a branch on its bytes.
  const __m128i low = _mm_set1_epi16(0x00FF);
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i mark = _mm_set1_epi8('?');
  const __m128i zero = _mm_setzero_si128();
  auto pack_sixteen = [&](const uint8_t* units, char* out) {
    const __m128i first = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(units)), low);
    const __m128i second = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(units + 16)), low);
    __m128i bytes = _mm_packus_epi16(first, second);
    const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf));
    bytes = _mm_or_si128(_mm_andnot_si128(breaks, bytes), _mm_and_si128(breaks, mark));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero)));
  };
  // Fewer than 64 units, with 128 bytes to read: all four blocks made and
  // stored, the end found in one mask without a branch on the record's
  // length (which differs from record to record).
  if (n < 64 && file.Has(at, 128)) {
    const uint8_t* units = file.data() + at;
    uint64_t ends = 0;
    for (size_t b = 0; b < 4; ++b) ends |= uint64_t{pack_sixteen(units + 32 * b, line + 16 * b)} << (16 * b);
    return static_cast<size_t>(__builtin_ctzll(ends | (uint64_t{1} << n)));
  }
  while (u < n && file.Has(at + 2 * u, 64)) {
    const uint8_t* units = file.data() + at + 2 * u;
    uint64_t ends = pack_sixteen(units, line + u) | (uint64_t{pack_sixteen(units + 32, line + u + 16)} << 16);
    const size_t left = n - u;
    if (left < 32) ends |= uint64_t{1} << left;
    if (ends != 0) return u + static_cast<size_t>(__builtin_ctzll(ends));
    u += 32;
  }
#endif
  return u + CopyUnitLowBytesOneByOne(file, at + 2 * u, n - u, line + u);
}

size_t CopyZeroEndedText(const ByteReader& file, size_t at, size_t length, char* line) {
  size_t i = 0;
#if defined(__SSE2__)
  // A text shorter than 128 bytes, with 128 bytes to read: all eight blocks
  // copied and looked at, the end found in one mask without a branch on the
  // text's length (which differs from record to record).
  if (length < 128 && file.Has(at, 128)) {
    const __m128i zero = _mm_setzero_si128();
    const uint8_t* text = file.data() + at;
    uint64_t masks[2] = {0, 0};
    for (size_t b = 0; b < 8; ++b) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 16 * b));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(line + 16 * b), bytes);
      masks[b / 4] |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero)))} << (16 * (b % 4));
    }
    // The record's end as if a zero byte stood there.
    const uint64_t end = uint64_t{1} << (length & 63);
    masks[0] |= length < 64 ? end : 0;
    masks[1] |= length >= 64 ? end : 0;
    return masks[0] != 0 ? static_cast<size_t>(__builtin_ctzll(masks[0]))
                         : 64 + static_cast<size_t>(__builtin_ctzll(masks[1]));
  }
  // Sixteen bytes at a time while the file holds all of them, stored whole;
  // the text ends at the first zero byte among those that belong to it.
  const __m128i zero = _mm_setzero_si128();
  while (i < length && file.Has(at + i, 16)) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(file.data() + at + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(line + i), bytes);
    const unsigned zeros = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero)));
    const size_t left = length - i;
    if (zeros != 0 && static_cast<size_t>(__builtin_ctz(zeros)) < left) return i + __builtin_ctz(zeros);
    if (left <= 16) return length;
    i += 16;
  }
#endif
  return i + CopyZeroEndedTextOneByOne(file, at + i, length - i, line + i);
}

}  // namespace kestrin

// Where the rows of a category split lie, as construct and export read them:
// whole runs of row_length 16-bit words from the start of the split; what
// follows the last whole row is ignored, and a row length of 0 or below
// gives no rows. Each row reaches to the end of the data, so fields past a
// short row come from the next row, and past the data read as zero.
//
// The rows are read in chunks (see ChunkBytes): a chunk's bytes run from
// its first row's start to `reach` bytes past its last row's end, or to
// the split's end, so that every field of its rows reads what it would
// read in the whole split.
#ifndef KESTRIN_FIELDS_SPLIT_ROWS_H
#define KESTRIN_FIELDS_SPLIT_ROWS_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/byte_reader.h"
#include "platform/input_file.h"

namespace kestrin {

// The bytes of one chunk of rows, read from the split.
struct ChunkBytes {
  std::vector<uint8_t> bytes;
  size_t start = 0;  // the split's offset of bytes[0]
  bool read = false;  // false when the read failed: the bytes are not the split's
};

struct SplitRows {
  SplitRows() = default;
  // reach: how many bytes from a row's start any field of the split reads.
  SplitRows(size_t split_size, int32_t row_length, size_t row_reach)
      : size(split_size),
        row_bytes(row_length > 0 ? 2 * static_cast<uint64_t>(row_length) : 0),
        count(row_length > 0 ? (split_size / 2) / static_cast<uint64_t>(row_length) : 0),
        reach(row_reach) {}

  // Where row r begins (r may be count: the end of the last row).
  size_t Start(uint64_t r) const { return static_cast<size_t>(r * row_bytes); }

  // Rows are formatted in chunks of this many, on two threads, and written
  // in order: small, so that the chunks made ahead add little to a run's
  // memory, large enough that handing them over costs nothing.
  static constexpr uint64_t kChunkRows = 1024;
  size_t chunks() const { return static_cast<size_t>((count + kChunkRows - 1) / kChunkRows); }
  uint64_t ChunkStart(size_t chunk) const { return static_cast<uint64_t>(chunk) * kChunkRows; }
  uint64_t ChunkEnd(size_t chunk) const { return std::min(count, ChunkStart(chunk) + kChunkRows); }

  // Reads the bytes of chunk from the split into *out; false (and
  // out->read false) when the read fails.
  bool ReadChunk(size_t chunk, InputFile* split, ChunkBytes* out) const {
    const size_t start = Start(ChunkStart(chunk));
    const size_t end = Start(ChunkEnd(chunk));
    // end <= size, so the sum can't pass the split's size by more than reach.
    const size_t stop = reach < size - end ? end + reach : size;
    out->start = start;
    out->bytes.resize(stop - start);
    out->read = split->ReadAt(start, stop - start, out->bytes.data());
    return out->read;
  }

  // Row r of the chunk read into bytes (r in the chunk).
  ByteReader Row(uint64_t r, const ChunkBytes& bytes) const {
    const size_t at = Start(r) - bytes.start;
    return ByteReader(bytes.bytes.data() + at, bytes.bytes.size() - at);
  }

  size_t size = 0;  // the split's bytes
  uint64_t row_bytes = 0;
  uint64_t count = 0;
  size_t reach = 0;
};

}  // namespace kestrin

#endif  // KESTRIN_FIELDS_SPLIT_ROWS_H

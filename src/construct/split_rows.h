// Where the rows of a category split lie, as construct and export read them:
// whole runs of row_length 16-bit words from the start of the split; what
// follows the last whole row is ignored, and a row length of 0 or below
// gives no rows. Each row reaches to the end of the data, so fields past a
// short row come from the next row, and past the data read as zero.
#ifndef KESTRIN_CONSTRUCT_SPLIT_ROWS_H
#define KESTRIN_CONSTRUCT_SPLIT_ROWS_H

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/byte_reader.h"

namespace kestrin {

struct SplitRows {
  SplitRows() = default;
  SplitRows(const ByteReader& split, int32_t row_length)
      : data(split),
        row_bytes(row_length > 0 ? 2 * static_cast<uint64_t>(row_length) : 0),
        count(row_length > 0 ? (split.size() / 2) / static_cast<uint64_t>(row_length) : 0) {}

  ByteReader Row(uint64_t r) const { return data.From(static_cast<size_t>(r * row_bytes)); }
  // Where row r begins (r may be count: the end of the last row).
  size_t Start(uint64_t r) const { return static_cast<size_t>(r * row_bytes); }

  // Rows are formatted in chunks of this many, on two threads, and written
  // in order: small, so that the chunks made ahead add little to a run's
  // memory, large enough that handing them over costs nothing.
  static constexpr uint64_t kChunkRows = 1024;
  size_t chunks() const { return static_cast<size_t>((count + kChunkRows - 1) / kChunkRows); }
  uint64_t ChunkStart(size_t chunk) const { return static_cast<uint64_t>(chunk) * kChunkRows; }
  uint64_t ChunkEnd(size_t chunk) const { return std::min(count, ChunkStart(chunk) + kChunkRows); }

  ByteReader data;
  uint64_t row_bytes = 0;
  uint64_t count = 0;
};

}  // namespace kestrin

#endif  // KESTRIN_CONSTRUCT_SPLIT_ROWS_H

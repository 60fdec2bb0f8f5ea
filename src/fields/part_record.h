// PartRecord: the fixed-size binary record written for every row of a
// category split, in row order, with no header.
//
//   offset  0  row number      low 16 bits of the row's number
//   offset  2  word 0          the row's word at 0
//   offset  4  word 1          the row's word at 2
//   offset  6  value 1 .. 4    per split: a byte (zero-extended) or a word of
//   offset 14                  the row, or FFFF where the split has none
//   offset 14  closing field   always FFFF
//
// Eight unsigned 16-bit fields, little-endian, 16 bytes in all.
#ifndef KESTRIN_FIELDS_PART_RECORD_H
#define KESTRIN_FIELDS_PART_RECORD_H

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/byte_reader.h"

namespace kestrin {

// Where one value field of the record comes from.
struct RecordValue {
  enum class Kind : uint8_t { kNone, kByte, kWord };
  Kind kind = Kind::kNone;
  int offset = 0;  // byte offset from the row's start
};

constexpr RecordValue kNoValue{};
constexpr RecordValue ByteAt(int offset) { return RecordValue{RecordValue::Kind::kByte, offset}; }
constexpr RecordValue WordAt(int offset) { return RecordValue{RecordValue::Kind::kWord, offset}; }

using RecordValues = std::array<RecordValue, 4>;

struct PartRecord {
  static constexpr size_t kSize = 16;
  static constexpr uint16_t kNone = 0xFFFF;

  uint16_t row_number = 0;
  uint16_t word0 = 0;
  uint16_t word1 = 0;
  std::array<uint16_t, 4> values{kNone, kNone, kNone, kNone};
  uint16_t closing = kNone;

  // The record of row number r, whose bytes row starts with.
  static PartRecord ForRow(uint64_t r, const ByteReader& row, const RecordValues& sources);

  std::array<uint8_t, kSize> Encode() const;
};

}  // namespace kestrin

#endif  // KESTRIN_FIELDS_PART_RECORD_H

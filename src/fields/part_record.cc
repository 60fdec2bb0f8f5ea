/*
 * Builds a row's record from its bytes and the split's list of sources, then writes it out as
 * little-endian words.
 */
#include "fields/part_record.h"

namespace kestrin {

PartRecord PartRecord::ForRow(uint64_t r, const ByteReader& row, const RecordValues& sources) {
  PartRecord record;
  // The number wraps: row 65536 is stored as 0.
  record.row_number = static_cast<uint16_t>(r & 0xFFFF);
  record.word0 = row.U16(0);
  record.word1 = row.U16(2);
  // A kNone slot keeps its initial FFFF; a byte FF becomes 00FF, but a word FFFF reads the same as
  // no value.
  for (size_t i = 0; i < sources.size(); ++i) {
    const RecordValue& source = sources[i];
    const size_t at = static_cast<size_t>(source.offset);
    switch (source.kind) {
      case RecordValue::Kind::kNone:
        break;
      case RecordValue::Kind::kByte:
        record.values[i] = row.U8(at);
        break;
      case RecordValue::Kind::kWord:
        record.values[i] = row.U16(at);
        break;
    }
  }
  return record;
}

std::array<uint8_t, PartRecord::kSize> PartRecord::Encode() const {
  const uint16_t fields[8] = {row_number, word0, word1, values[0], values[1], values[2], values[3], closing};
  std::array<uint8_t, kSize> bytes{};
  for (size_t i = 0; i < 8; ++i) {
    // Shifts put the low byte first on any host: 0x1234 gives 34, 12.
    bytes[2 * i] = static_cast<uint8_t>(fields[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<uint8_t>(fields[i] >> 8);
  }
  return bytes;
}

}  // namespace kestrin

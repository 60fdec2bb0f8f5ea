// Builders for the byte fixtures of the tests: GTDTl containers, dev text
// pieces and WSDB string databases, made from literals in the test itself.
#ifndef KESTRIN_TESTS_SUPPORT_FIXTURES_H
#define KESTRIN_TESTS_SUPPORT_FIXTURES_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

namespace kestrin::testing {

inline Bytes B(std::initializer_list<int> values) {
  Bytes b;
  for (int v : values) b.push_back(static_cast<uint8_t>(v));
  return b;
}

inline Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The file name of piece n in a folder of pieces: at least two digits and
// ".d" ("07.d", "100.d").
inline std::string PieceName(int n) { return (n < 10 ? "0" : "") + std::to_string(n) + ".d"; }

inline void Append(Bytes* to, const Bytes& more) { to->insert(to->end(), more.begin(), more.end()); }

// Bytes of no pattern, the same for the same seed (xorshift).
inline Bytes RandomBytes(size_t size, uint32_t seed) {
  Bytes bytes(size);
  uint32_t state = seed;
  for (uint8_t& b : bytes) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    b = static_cast<uint8_t>(state >> 11);
  }
  return bytes;
}

struct Entry {
  uint32_t offset;
  uint32_t length;
};

// The GTDTl header with the given number at byte 6, and the table entries.
inline Bytes GtdtlHead(int16_t count_field, const std::vector<Entry>& entries) {
  Bytes b = Text("GTDTl");
  b.push_back(0);
  PutU16(&b, static_cast<uint16_t>(count_field));
  for (const Entry& e : entries) {
    PutU32(&b, e.offset);
    PutU32(&b, e.length);
  }
  return b;
}

// A container whose pieces lie behind the table, in order, back to back.
inline Bytes Container(const std::vector<Bytes>& pieces) {
  std::vector<Entry> entries;
  uint32_t offset = static_cast<uint32_t>(8 + 8 * pieces.size());
  for (const Bytes& p : pieces) {
    entries.push_back({offset, static_cast<uint32_t>(p.size())});
    offset += static_cast<uint32_t>(p.size());
  }
  Bytes b = GtdtlHead(static_cast<int16_t>(2 * pieces.size()), entries);
  for (const Bytes& p : pieces) Append(&b, p);
  return b;
}

// A dev text record: length byte, the text, then the byte that closes it
// (a zero byte unless told otherwise).
inline Bytes DevRecord(const std::string& text, int closing = 0) {
  Bytes b;
  b.push_back(static_cast<uint8_t>(text.size()));
  Append(&b, Text(text));
  b.push_back(static_cast<uint8_t>(closing));
  return b;
}

// A dev text piece: the record count, then the records.
inline Bytes DevPiece(int16_t count, const std::vector<Bytes>& records) {
  Bytes b;
  PutU16(&b, static_cast<uint16_t>(count));
  for (const Bytes& r : records) Append(&b, r);
  return b;
}

// A WSDB record: count, the units, and the closing unit behind them.
inline Bytes WsdbRecord(int16_t count, const std::vector<uint16_t>& units, bool closing = true) {
  Bytes b;
  PutU16(&b, static_cast<uint16_t>(count));
  for (uint16_t u : units) PutU16(&b, u);
  if (closing) PutU16(&b, 0);
  return b;
}

// A record of the low bytes of text, each unit's high byte zero.
inline Bytes WsdbString(const std::string& text) {
  std::vector<uint16_t> units;
  for (char c : text) units.push_back(static_cast<uint8_t>(c));
  return WsdbRecord(static_cast<int16_t>(units.size()), units);
}

// A WSDB file with the given end offset at byte 0.
inline Bytes WsdbWithEnd(int32_t end_offset, const std::vector<Bytes>& records) {
  Bytes b;
  PutU32(&b, static_cast<uint32_t>(end_offset));
  Append(&b, Text("WSDB"));
  PutU16(&b, 0);
  for (const Bytes& r : records) Append(&b, r);
  return b;
}

// A WSDB file whose end offset is the end of its records.
inline Bytes Wsdb(const std::vector<Bytes>& records) {
  size_t size = 10;
  for (const Bytes& r : records) size += r.size();
  return WsdbWithEnd(static_cast<int32_t>(size), records);
}

}  // namespace kestrin::testing

#endif  // KESTRIN_TESTS_SUPPORT_FIXTURES_H

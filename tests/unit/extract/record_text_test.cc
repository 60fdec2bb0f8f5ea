// The block-wise copies of record texts against the one-by-one ones, which
// follow the list formats byte for byte: every record length around the
// block sizes, the stopping bytes at every place, and records that end at or
// near the end of the file, where no whole block can be read.
#include "extract/record_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace kestrin {
namespace {

constexpr char kCanary = '\x5A';

// Runs copy into a line with a canary behind its room; the line, and
// whether the canary survived.
template <typename Copy>
std::string Line(Copy copy, const ByteReader& file, size_t at, size_t n, bool* canary_ok) {
  std::vector<char> line(n + kTextSlack + 8, kCanary);
  const size_t length = copy(file, at, n, line.data());
  *canary_ok = true;
  for (size_t k = n + kTextSlack; k < line.size(); ++k) *canary_ok = *canary_ok && line[k] == kCanary;
  EXPECT_LE(length, n);
  return std::string(line.data(), length);
}

TEST(RecordTextTest, StringLinesAsOneByOne) {
  std::mt19937 random(20261217);
  // Units whose low bytes are mostly letters, with now and then a byte that
  // stops the line or is shown as "?", and high bytes of every kind.
  const uint8_t kLows[] = {'a', 'B', '7', ' ', 0x80, 0xFF, 0x00, '\r', '\n', 0x0D ^ 0x80};
  for (int round = 0; round < 400; ++round) {
    const size_t units = 1 + random() % 90;
    std::vector<uint8_t> bytes(2 * units);
    const int specials = round % 3 == 0 ? 0 : 1 + static_cast<int>(random() % 3);
    for (size_t u = 0; u < units; ++u) {
      bytes[2 * u] = kLows[random() % 6];
      bytes[2 * u + 1] = static_cast<uint8_t>(random());
    }
    for (int s = 0; s < specials; ++s) bytes[2 * (random() % units)] = kLows[6 + random() % 4];
    const ByteReader file(bytes.data(), bytes.size());
    // Every record inside the file: from each start, every length that fits.
    for (size_t start = 0; start < units; start += 1 + random() % 5) {
      for (size_t n = 0; start + n <= units; n += 1 + (n > 40 ? random() % 7 : 0)) {
        bool fast_ok = false, plain_ok = false;
        const std::string fast = Line(CopyUnitLowBytes, file, 2 * start, n, &fast_ok);
        const std::string plain = Line(CopyUnitLowBytesOneByOne, file, 2 * start, n, &plain_ok);
        ASSERT_EQ(fast, plain) << "round " << round << " start " << start << " units " << n;
        ASSERT_TRUE(fast_ok && plain_ok) << "written past the room, round " << round;
      }
    }
  }
}

TEST(RecordTextTest, StringLineMeaning) {
  // Only the low bytes count, 0D and 0A become "?", the first zero low
  // byte ends the line; for a short record and one of several blocks.
  const std::vector<uint16_t> units = {0x3041, 0x0D42, 0x000D, 0x0A0A, 0x00FF, 0x1200, 0x0043};
  for (size_t repeat : {1, 5}) {
    std::vector<uint8_t> bytes;
    std::string expected;
    for (size_t r = 0; r < repeat; ++r) {
      for (size_t u = 0; u + 2 < units.size(); ++u) {
        bytes.push_back(static_cast<uint8_t>(units[u] & 0xFF));
        bytes.push_back(static_cast<uint8_t>(units[u] >> 8));
      }
      expected += "AB??\xFF";
    }
    for (size_t u = units.size() - 2; u < units.size(); ++u) {
      bytes.push_back(static_cast<uint8_t>(units[u] & 0xFF));
      bytes.push_back(static_cast<uint8_t>(units[u] >> 8));
    }
    bytes.resize(bytes.size() + 40, 'x');  // bytes behind the record
    const ByteReader file(bytes.data(), bytes.size());
    bool ok = false;
    EXPECT_EQ(Line(CopyUnitLowBytes, file, 0, 5 * repeat + 2, &ok), expected);
    // Cut before the zero unit: the whole record, nothing of the bytes behind.
    EXPECT_EQ(Line(CopyUnitLowBytes, file, 0, 5 * repeat, &ok), expected);
    EXPECT_EQ(Line(CopyUnitLowBytes, file, 0, 3, &ok), "AB?");
  }
}

TEST(RecordTextTest, DevTextsAsOneByOne) {
  std::mt19937 random(1217);
  for (int round = 0; round < 400; ++round) {
    const size_t size = 1 + random() % 300;
    std::vector<uint8_t> bytes(size);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(1 + random() % 255);
    const int zeros = round % 3 == 0 ? 0 : 1 + static_cast<int>(random() % 3);
    for (int z = 0; z < zeros; ++z) bytes[random() % size] = 0;
    const ByteReader file(bytes.data(), bytes.size());
    for (size_t start = 0; start < size; start += 1 + random() % 9) {
      for (size_t n = 0; start + n <= size && n <= 255; n += 1 + (n > 40 ? random() % 7 : 0)) {
        bool fast_ok = false, plain_ok = false;
        const std::string fast = Line(CopyZeroEndedText, file, start, n, &fast_ok);
        const std::string plain = Line(CopyZeroEndedTextOneByOne, file, start, n, &plain_ok);
        ASSERT_EQ(fast, plain) << "round " << round << " start " << start << " length " << n;
        ASSERT_TRUE(fast_ok && plain_ok) << "written past the room, round " << round;
        ASSERT_EQ(plain, std::string(reinterpret_cast<const char*>(bytes.data() + start), plain.size()));
        ASSERT_TRUE(plain.size() == n || bytes[start + plain.size()] == 0);
      }
    }
  }
}

}  // namespace
}  // namespace kestrin

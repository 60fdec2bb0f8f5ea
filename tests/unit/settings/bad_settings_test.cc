// Settings files full of junk: the reader never fails but for a row length
// that isn't an integer, which gives the conversion error; everything else
// falls back to the defaults.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "settings/settings.h"
#include "support/temp_dir.h"

namespace kestrin {
namespace {

using testing::TempDir;
using testing::WriteFile;

// A failure is the conversion error, whatever text it quotes.
void ExpectConversionErrorOrOk(const Status& status, const std::string& what) {
  // Success is accepted here without a look at the values; callers check those themselves. What
  // this rules out is a failure of another kind or with another text.
  if (status.ok()) return;
  EXPECT_EQ(status.kind(), Status::Kind::kException) << what;
  const std::string& text = status.message();
  const std::string ending = "' is not a valid integer value";
  // The ending starts with the closing quote, so the text must be longer than it for the opening
  // quote to be a character of its own. Testing the size first also keeps front() off an empty
  // string and the subtraction from wrapping below zero.
  EXPECT_TRUE(text.size() > ending.size() && text.front() == '\'' &&
              text.compare(text.size() - ending.size(), ending.size(), ending) == 0)
      << what << ": " << text;
}

// A 32-bit xorshift generator, one byte taken from each step, so the same seed gives the same
// bytes and a failure can be repeated. The seed must not be 0: shifts and XORs of 0 stay 0, and
// the text would be zero bytes only.
std::string Junk(size_t size, uint32_t seed) {
  std::string text;
  for (size_t i = 0; i < size; ++i) {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    text.push_back(static_cast<char>(seed & 0xFF));
  }
  return text;
}

TEST(BadSettingsTest, BinaryJunkGivesDefaultsOrTheConversionError) {
  TempDir dir;
  const std::string path = dir / "Kestrin.ini";
  struct Case {
    const char* what;
    std::string text;
    int32_t default_row_length;  // -1: not checked
    int32_t row_length_7;        // -1: not checked
  };
  std::string utf16 = "\xFF\xFE";
  // Each character is followed by a zero byte, so '[' becomes 5B 00, low byte first as the mark FF
  // FE announces. Adding the char '\0' appends a real byte, where the literal "\0" would append
  // nothing.
  for (char c : std::string("[lengths]\r\n7=3\r\n")) utf16 += std::string(1, c) + '\0';
  const std::string zero(1, '\0');
  // A -1 leaves that value open, but the status is still checked. The literal in front of the 3 is
  // split because a hex escape takes in every hex digit that follows: "\x023" would be one escape.
  const Case cases[] = {
      {"random bytes", Junk(4096, 12345), -1, -1},
      {"random bytes behind a lengths section", "[lengths]\n" + Junk(4096, 777), -1, -1},
      {"zero bytes only", std::string(1000, '\0'), 6, 6},
      {"a zero byte in front of a line counts as a blank", zero + "[lengths]\n7=3\n", 6, 3},
      {"control characters around a value count as blanks", "[lengths]\n7=\x01\x02" "3\x1F\n", 6, 3},
      {"a value of control characters only is empty", "[lengths]\n0=\x01\x02\n7=\x7F\n", 6, -1},
      {"high bytes as a value", "[lengths]\n0=\xFF\xFE\n", 6, -1},
      {"a zero byte inside a value", "[lengths]\n7=1" + zero + "2\n", 6, -1},
      {"text in UTF-16 is no section of ours", utf16, 6, 6},
      {"lone carriage returns end lines", "[lengths]\r0=4\r7=3\r", 4, 3},
      {"a line of a megabyte", "[lengths]\n7=" + std::string(1 << 20, '9') + "\n", 6, -1},
      {"a megabyte without a line end", std::string(1 << 20, '['), 6, 6},
  };
  for (const Case& c : cases) {
    WriteFile(path, c.text);
    Settings settings;
    const Status status = LoadSettings(path, &settings);
    ExpectConversionErrorOrOk(status, c.what);
    // A failed load must leave the default at 6, also in the cases whose table entry is -1.
    if (!status.ok()) {
      EXPECT_EQ(settings.default_row_length, 6) << c.what;
    }
    if (c.default_row_length >= 0) {
      EXPECT_EQ(settings.default_row_length, c.default_row_length) << c.what;
    }
    // Look-ups are made even after a failed load, and the range takes in -1 and 0, which are no
    // piece keys.
    for (int n = -1; n <= 40; ++n) {
      // No case expects -777, so a look-up that reports success without storing a value is caught
      // for piece 7.
      int32_t row_length = -777;
      const Status lookup = settings.LookUpRowLength(n, &row_length);
      ExpectConversionErrorOrOk(lookup, std::string(c.what) + ", piece " + std::to_string(n));
      if (n == 7 && c.row_length_7 >= 0) {
        EXPECT_TRUE(lookup.ok()) << c.what;
        EXPECT_EQ(row_length, c.row_length_7) << c.what;
      }
    }
  }
}

TEST(BadSettingsTest, ValuesThatAreNoIntegerQuoteTheirText) {
  TempDir dir;
  const std::string path = dir / "Kestrin.ini";
  const std::string zero(1, '\0');
  // Key 0 is converted while loading, so its error comes from LoadSettings(); the text of key 7 is
  // kept and fails only when piece 7 is looked up.
  WriteFile(path, "[lengths]\n0=\xFF\xFE\n7=1" + zero + "2\n");
  Settings settings;
  const Status status = LoadSettings(path, &settings);
  EXPECT_EQ(status.kind(), Status::Kind::kException);
  EXPECT_EQ(status.message(), "'\xFF\xFE' is not a valid integer value");
  int32_t row_length = 0;
  const Status lookup = settings.LookUpRowLength(7, &row_length);
  EXPECT_EQ(lookup.kind(), Status::Kind::kException);
  // Compared as std::string, zero byte included: a message cut off at that byte would be "'1" and
  // fail here.
  EXPECT_EQ(lookup.message(), "'1" + zero + "2' is not a valid integer value");
}

}  // namespace
}  // namespace kestrin

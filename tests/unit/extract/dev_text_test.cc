/*
 * Checks how ExtractDevTexts turns a container of text pieces into two files per piece: a .d file
 * with the piece's bytes and a .txt file listing its records. Each test builds a container in
 * memory, and the fixture writes it to a temporary source file, runs the extraction and leaves the
 * output folder for the test to read back. The tests cover the listing format, counts and lengths
 * at their limits, and stops half way. Pieces are handled in order, the .d file before the .txt,
 * so the files left after a stop show how far the run got.
 */
#include "extract/dev_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "support/fixtures.h"
#include "support/temp_dir.h"

namespace kestrin {
namespace {

namespace fs = std::filesystem;
using testing::Append;
using testing::B;
using testing::Bytes;
using testing::Container;
using testing::DevPiece;
using testing::DevRecord;
using testing::GtdtlHead;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Built from the iterator range, so zero bytes inside a piece are kept and the result compares
// whole with what ReadFile gives.
std::string AsText(const Bytes& b) { return std::string(b.begin(), b.end()); }

class DevTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir / "in");
    fs::create_directories(out);
  }

  // Replaces the source on each call but leaves the output folder as it is, so a test that loops
  // must empty the folder itself if old files would mislead it.
  Status Extract(const Bytes& container, int* count = nullptr) {
    WriteFile(source, container);
    return ExtractDevTexts(source, out, &data, count);
  }

  // Has to stay declared ahead of source and out, whose initialisers use it: members are
  // initialised in order of declaration.
  TempDir dir;
  std::string source = dir / "in/texts.dat";
  // The closing slash matters, because file names are appended to this string directly.
  std::string out = dir / "out/";
  ByteBuffer data;
};

TEST_F(DevTextTest, ListsEveryRecordWithItsNumberAndText) {
  // The length byte says 5, yet the listing shows only "AB", as a zero ends the shown text. The
  // next record is still found behind all five bytes and the closing one, which the line for
  // record 4 proves.
  Bytes record_with_zero = B({5, 'A', 'B', 0, 'C', 'D', 0});
  const Bytes piece = DevPiece(6, {
                                      DevRecord("Hello"),
                                      DevRecord(""),
                                      DevRecord("ABC"),
                                      record_with_zero,
                                      // The byte behind the text is not zero: the text is still
                                      // its three bytes, and the next record starts behind it.
                                      DevRecord("XYZ", 'Q'),
                                      DevRecord("\xE9t\xE9 \x01\x7F"),
                                  });
  int count = 0;
  ASSERT_TRUE(Extract(Container({piece, DevPiece(1, {DevRecord("second")})}), &count).ok());
  // Counts pieces, not records: the two pieces hold seven records between them.
  EXPECT_EQ(count, 2);
  EXPECT_EQ(ReadFile(out + "01.d"), AsText(piece));
  EXPECT_EQ(ReadFile(out + "01.txt"),
            "0000 Hello\r\n"
            "0100 \r\n"
            "0200 ABC\r\n"
            "0300 AB\r\n"
            "0400 XYZ\r\n"
            "0500 \xE9t\xE9 \x01\x7F\r\n");
  EXPECT_EQ(ReadFile(out + "02.txt"), "0000 second\r\n");
}

TEST_F(DevTextTest, RecordNumbersShowTheirLowByteFirst) {
  std::vector<Bytes> records;
  // Every record number a piece can count (its count is a signed word).
  for (int k = 0; k < 32767; ++k) records.push_back(DevRecord(k % 3 == 0 ? "" : "t"));
  ASSERT_TRUE(Extract(Container({DevPiece(32767, records)})).ok());
  std::string listing = ReadFile(out + "01.txt");
  std::string expected;
  for (int k = 0; k < 32767; ++k) {
    char number[8];
    std::snprintf(number, sizeof number, "%02X%02X ", k & 255, k >> 8);
    expected += number;
    expected += k % 3 == 0 ? "" : "t";
    expected += "\r\n";
  }
  EXPECT_EQ(listing, expected);
  // Record 255 is 00FF and shows as FF00; 256 is 0100 and shows as 0001. 255 divides by 3, so its
  // text is empty, while 256 has "t".
  EXPECT_NE(listing.find("\r\nFF00 \r\n0001 t\r\n"), std::string::npos) << "records 255 and 256";
  EXPECT_NE(listing.find("\r\n3412 t\r\n"), std::string::npos) << "record 4660";
  EXPECT_EQ(listing.substr(listing.size() - 7), "FE7F \r\n") << "record 32766";
}

// 99 is the first length past 98, and 255 is the most a length byte can hold. The short record
// behind them shows that the reading position is still right afterwards.
TEST_F(DevTextTest, TextsLongerThan98BytesAreWrittenWhole) {
  std::string long_text;
  for (int i = 0; i < 255; ++i) long_text += static_cast<char>('a' + i % 26);
  std::string text_99 = long_text.substr(0, 99);
  ASSERT_TRUE(Extract(Container({DevPiece(3, {DevRecord(text_99), DevRecord(long_text), DevRecord("end")})})).ok());
  EXPECT_EQ(ReadFile(out + "01.txt"), "0000 " + text_99 + "\r\n0100 " + long_text + "\r\n0200 end\r\n");
}

TEST_F(DevTextTest, CountOfZeroOrBelowGivesAnEmptyListing) {
  for (int16_t m : {0, -1, -32768}) {
    // An old listing is put in place first, so an empty file afterwards proves that it was
    // replaced and not merely left alone.
    WriteFile(out + "01.txt", std::string("old"));
    ASSERT_TRUE(Extract(Container({DevPiece(m, {DevRecord("never")})})).ok()) << m;
    EXPECT_TRUE(testing::FileExists(out + "01.txt"));
    EXPECT_EQ(ReadFile(out + "01.txt"), "") << m;
  }
}

TEST_F(DevTextTest, ThePieceLengthPlaysNoPartInTheListing) {
  // The table gives piece 1 two bytes only; its records go on behind them.
  Bytes file = GtdtlHead(2, {{16, 2}});
  Append(&file, DevPiece(2, {DevRecord("one"), DevRecord("two")}));
  ASSERT_TRUE(Extract(file).ok());
  // The length is given because the text would otherwise end at its zero byte.
  EXPECT_EQ(ReadFile(out + "01.d"), std::string("\x02\0", 2));
  EXPECT_EQ(ReadFile(out + "01.txt"), "0000 one\r\n0100 two\r\n");
}

TEST_F(DevTextTest, NoPiecesNoFiles) {
  // The field holds twice the number of pieces: 1 halves to 0 and -4 to -2, so no table entry is
  // used.
  for (int16_t field : {0, 1, -4}) {
    ASSERT_TRUE(Extract(GtdtlHead(field, {{8, 2}})).ok());
    EXPECT_TRUE(fs::is_empty(out)) << field;
  }
}

TEST_F(DevTextTest, OutputFailuresNameTheFileAndKeepEarlierPieces) {
  const bool have_full_disk = fs::exists("/dev/full");
  struct Case {
    const char* blocker;
    bool full_disk;
    const char* ending;
  };
  const Case cases[] = {
      {"02.d", false, " - File Creation Error"},
      {"02.d", true, " - File Write Error"},
      {"02.txt", false, " - File Creation Error"},
      {"02.txt", true, " - File Write Error"},
  };
  const Bytes p1 = DevPiece(1, {DevRecord("first")});
  const Bytes p2 = DevPiece(2, {DevRecord("a"), DevRecord("b")});
  for (const Case& c : cases) {
    if (c.full_disk && !have_full_disk) continue;  // a system without /dev/full
    fs::remove_all(out);
    fs::create_directories(out);
    // A link to /dev/full can be opened but fails on writing, whereas a directory of the same name
    // already fails the creation.
    if (c.full_disk) {
      fs::create_symlink("/dev/full", out + c.blocker);
    } else {
      fs::create_directories(out + c.blocker);
    }
    Status status = Extract(Container({p1, p2, p1}));
    EXPECT_EQ(status.kind(), Status::Kind::kMessage);
    EXPECT_EQ(status.message(), out + c.blocker + c.ending);
    EXPECT_EQ(ReadFile(out + "01.d"), AsText(p1));
    EXPECT_EQ(ReadFile(out + "01.txt"), "0000 first\r\n");
    if (std::string(c.blocker) == "02.txt") {
      EXPECT_EQ(ReadFile(out + "02.d"), AsText(p2));
    } else {
      EXPECT_FALSE(fs::exists(out + "02.txt"));
    }
    // The third piece is sound and would have been written had the run gone on after the failure.
    EXPECT_FALSE(fs::exists(out + "03.d"));
  }
}

TEST_F(DevTextTest, RecordsPastTheEndOfTheFileStopTheAction) {
  struct Case {
    const char* what;
    Bytes piece2;  // the last bytes of the file
    const char* message;
    const char* partial;  // 02.txt as far as it got
  };
  // Piece 2 is the last in the file, so whatever it lacks lies past the end. Records are numbered
  // from 0 in the messages. A text of 2 bytes needs 1 + 2 + 1 bytes, so {2, 'a', 'b'} is one
  // short.
  const Case cases[] = {
      {"record count cut short", B({3}), " - piece 2: the record count lies past the end of the file", ""},
      {"length byte missing", DevPiece(2, {DevRecord("ok")}), " - piece 2: record 1 runs past the end of the file",
       "0000 ok\r\n"},
      {"text cut short", DevPiece(1, {B({5, 'a', 'b'})}), " - piece 2: record 0 runs past the end of the file", ""},
      {"closing zero missing", DevPiece(1, {B({2, 'a', 'b'})}), " - piece 2: record 0 runs past the end of the file",
       ""},
      {"count beyond the records", DevPiece(3, {DevRecord("x"), DevRecord("y")}),
       " - piece 2: record 2 runs past the end of the file", "0000 x\r\n0100 y\r\n"},
  };
  const Bytes p1 = DevPiece(1, {DevRecord("first")});
  for (const Case& c : cases) {
    fs::remove_all(out);
    fs::create_directories(out);
    Status status = Extract(Container({p1, c.piece2}));
    EXPECT_EQ(status.kind(), Status::Kind::kMessage) << c.what;
    EXPECT_EQ(status.message(), source + c.message) << c.what;
    EXPECT_EQ(ReadFile(out + "01.txt"), "0000 first\r\n") << c.what;
    // The .d file is complete even here, since it needs only the piece's own bytes and not sound
    // records.
    EXPECT_EQ(ReadFile(out + "02.d"), AsText(c.piece2)) << c.what;
    EXPECT_EQ(ReadFile(out + "02.txt"), c.partial) << c.what;
  }
  // A record that ends exactly at the end of the file is whole.
  ASSERT_TRUE(Extract(Container({p1, DevPiece(1, {DevRecord("last")})})).ok());
  EXPECT_EQ(ReadFile(out + "02.txt"), "0000 last\r\n");
}

TEST_F(DevTextTest, PiecesPastTheEndStopTheActionToo) {
  // In 32 bits 0xFFFFFFFE + 4 wraps round to 2, which would seem to lie inside the file; the sum
  // has to be checked without wrapping. Piece 1 starts at 8 + 2 * 8 = 24 and has 2 + 1 + 5 + 1 = 9
  // bytes.
  Bytes file = GtdtlHead(4, {{24, 9}, {0xFFFFFFFEu, 4}});
  Append(&file, DevPiece(1, {DevRecord("first")}));
  Status status = Extract(file);
  EXPECT_EQ(status.message(), source + " - piece 2 (offset 4294967294, length 4) runs past the end of the file");
  EXPECT_EQ(ReadFile(out + "01.txt"), "0000 first\r\n");
  EXPECT_FALSE(fs::exists(out + "02.d"));
}

}  // namespace
}  // namespace kestrin

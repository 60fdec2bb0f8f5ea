/*
 * Drives SplitContainer with containers built in memory and compares the files it leaves in the
 * output folder: the raw bytes of a piece in a .d file and its hex dump in a .txt file. Split()
 * puts the container on disk and then runs the splitter with a lookup that gives a row length for
 * a piece number. The expected dumps are spelled out by hand, or come from NaiveDump where they
 * are too long for that. The failure tests pin where a split stops: earlier pieces stay complete
 * and later ones never appear. Cases looped inside one test share its folders, so the failure
 * loops empty the output folder before every case.
 */
#include "extract/splitter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "settings/settings.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

namespace kestrin {
namespace {

namespace fs = std::filesystem;
using testing::B;
using testing::Bytes;
using testing::Container;
using testing::Entry;
using testing::GtdtlHead;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// The lookup ignores the piece number and reports success for every piece. The row length is
// captured by value, so the lookup stays usable after this call returns.
RowLengthLookup Fixed(int32_t row_length) {
  return [row_length](int, int32_t* value) {
    *value = row_length;
    return Status::Ok();
  };
}

std::string AsText(const Bytes& b) { return std::string(b.begin(), b.end()); }

// The dump as a plain reading of the rules: words of two bytes, row_length
// (at least 1) to a line, the byte behind an odd piece taken from behind.
std::string NaiveDump(const Bytes& piece, uint8_t behind, int row_length) {
  // Builds the text one word at a time, without row buffers or chunks, so that it can check the
  // splitter on rows and pieces of any size.
  std::string out;
  // Rounds up, so an odd last byte still gets a word: 25 bytes give 13 words, and an empty piece
  // gives none and thus an empty dump.
  const size_t words = (piece.size() + 1) / 2;
  // The test for values below 1 comes before the cast, because a negative number cast to size_t
  // would turn into a huge row length.
  const size_t per_line = row_length < 1 ? 1 : static_cast<size_t>(row_length);
  for (size_t w = 0; w < words; ++w) {
    char word[8];
    // Only the last word of an odd piece lacks its second byte. With 25 bytes, word 12 asks for
    // index 25, which is outside the piece, and takes the byte behind instead.
    uint8_t hi = 2 * w + 1 < piece.size() ? piece[2 * w + 1] : behind;
    std::snprintf(word, sizeof word, "%02X%02X", piece[2 * w], hi);
    if (w % per_line != 0) out += ' ';
    out += word;
    // A line ends when its row is full or when the words run out. Both can hold for the same word,
    // and the single condition then still writes one line break, so a full last row isn't followed
    // by an empty line.
    if (w % per_line == per_line - 1 || w + 1 == words) out += "\r\n";
  }
  return out;
}

// GoogleTest makes a new fixture object for each test, so folders, source path and buffer are not
// carried from one test to the next.
class SplitterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir / "in");
    fs::create_directories(out);
  }

  // Repeated calls in one test overwrite the same source file and reuse the same buffer, but leave
  // the output folder as it is. Without a count argument the splitter is handed a null pointer for
  // it.
  Status Split(const Bytes& container, const RowLengthLookup& lookup, int* count = nullptr) {
    WriteFile(source, container);
    return SplitContainer(source, out, lookup, &data, count);
  }

  // Has to be declared before source and out, whose initializers use it; members are initialized
  // in the order of their declaration.
  TempDir dir;
  std::string source = dir / "in/source.dat";
  std::string out = dir / "out/";
  ByteBuffer data;
};

TEST_F(SplitterTest, OddLengthPiecesEndInTheByteBehindThemOrInZeroAtTheFileEnd) {
  Bytes p24, p25, p26;
  for (int i = 0; i < 24; ++i) p24.push_back(static_cast<uint8_t>(i));
  for (int i = 0; i < 25; ++i) p25.push_back(static_cast<uint8_t>(0x20 + i));
  for (int i = 0; i < 26; ++i) p26.push_back(static_cast<uint8_t>(0x40 + i));
  const Bytes p3 = B({0xAB, 0xCD, 0xEF});
  int count = -1;
  // Container lays the pieces out back to back in this order, which decides the byte behind each
  // one. At 6 words, or 12 bytes, to a row, the 24 bytes of piece 1 fill two rows exactly and the
  // 25 of piece 2 leave one word for a third.
  ASSERT_TRUE(Split(Container({p24, p25, p26, p3}), Fixed(6), &count).ok());
  EXPECT_EQ(count, 4);

  EXPECT_EQ(ReadFile(out + "01.d"), AsText(p24));
  EXPECT_EQ(ReadFile(out + "02.d"), AsText(p25));
  EXPECT_EQ(ReadFile(out + "03.d"), AsText(p26));
  EXPECT_EQ(ReadFile(out + "04.d"), AsText(p3));
  EXPECT_EQ(ReadFile(out + "01.txt"),
            "0001 0203 0405 0607 0809 0A0B\r\n"
            "0C0D 0E0F 1011 1213 1415 1617\r\n");
  // 25 bytes: the last word takes the first byte of the next piece (40).
  EXPECT_EQ(ReadFile(out + "02.txt"),
            "2021 2223 2425 2627 2829 2A2B\r\n"
            "2C2D 2E2F 3031 3233 3435 3637\r\n"
            "3840\r\n");
  EXPECT_EQ(ReadFile(out + "03.txt"),
            "4041 4243 4445 4647 4849 4A4B\r\n"
            "4C4D 4E4F 5051 5253 5455 5657\r\n"
            "5859\r\n");
  // The last piece ends the file: the byte behind it is zero.
  EXPECT_EQ(ReadFile(out + "04.txt"), "ABCD EF00\r\n");
}

TEST_F(SplitterTest, RowLengthsOfAnySizeAndSign) {
  const Bytes piece = B({0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA});
  struct Case {
    int32_t row_length;
    const char* dump;
  };
  // The piece has 5 words. Zero and negative lengths act like 1, while 5 and anything above it
  // give a single line, so INT32_MAX must not overflow when it is turned into a byte count.
  const Case cases[] = {
      {0, "1122\r\n3344\r\n5566\r\n7788\r\n99AA\r\n"},
      {1, "1122\r\n3344\r\n5566\r\n7788\r\n99AA\r\n"},
      {-1, "1122\r\n3344\r\n5566\r\n7788\r\n99AA\r\n"},
      {INT32_MIN, "1122\r\n3344\r\n5566\r\n7788\r\n99AA\r\n"},
      {2, "1122 3344\r\n5566 7788\r\n99AA\r\n"},
      {5, "1122 3344 5566 7788 99AA\r\n"},
      {INT32_MAX, "1122 3344 5566 7788 99AA\r\n"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Split(Container({piece}), Fixed(c.row_length)).ok()) << c.row_length;
    EXPECT_EQ(ReadFile(out + "01.txt"), c.dump) << c.row_length;
  }
}

TEST_F(SplitterTest, RowsLongerThan159WordsAreWrittenWhole) {
  // 160 words to a row, then one row far longer than any line buffer, then
  // a piece whose dump spans many write chunks.
  struct Case {
    size_t bytes;
    int32_t row_length;
  };
  // In words: 170 in rows of 160 leave a short row of 10; 1001 in rows of 1000 leave one word,
  // completed from the next piece; 20001 fill exactly one row; 150001 in rows of 7 end in a row of
  // 5.
  const Case cases[] = {{2 * 170, 160}, {2 * 1000 + 1, 1000}, {40001, 20001}, {300001, 7}};
  for (const Case& c : cases) {
    Bytes piece;
    for (size_t i = 0; i < c.bytes; ++i) piece.push_back(static_cast<uint8_t>(i * 7 + 3));
    // The one-byte second piece supplies 0x5A as the byte behind the first, which is the value
    // handed to NaiveDump for the odd lengths.
    ASSERT_TRUE(Split(Container({piece, B({0x5A})}), Fixed(c.row_length)).ok());
    EXPECT_EQ(ReadFile(out + "01.txt"), NaiveDump(piece, 0x5A, c.row_length)) << c.bytes;
    EXPECT_EQ(ReadFile(out + "01.d"), AsText(piece));
  }
}

TEST_F(SplitterTest, PiecesInAnyOrderAndOverlappingAreTakenFromTheTable) {
  // Each entry is an offset and a length. The count field is twice the number of pieces, so 8
  // stands for four. Head and table take 8 + 4 * 8 = 40 bytes, and the data appended below starts
  // at offset 40.
  Bytes file = GtdtlHead(8, {{44, 3}, {40, 4}, {0, 6}, {45, 3}});
  ASSERT_EQ(file.size(), 40u);
  testing::Append(&file, B({0x10, 0x11, 0x12, 0x13, 0x20, 0x21, 0x22, 0x30}));
  ASSERT_TRUE(Split(file, Fixed(6)).ok());
  EXPECT_EQ(ReadFile(out + "01.d"), "\x20\x21\x22");
  // Piece 1 covers offsets 44 to 46, so its last word takes the 30 at offset 47. That byte belongs
  // to the file but to no neighbour in table order: the byte behind is found by position, not by
  // piece number.
  EXPECT_EQ(ReadFile(out + "01.txt"), "2021 2230\r\n");
  EXPECT_EQ(ReadFile(out + "02.d"), "\x10\x11\x12\x13");
  EXPECT_EQ(ReadFile(out + "02.txt"), "1011 1213\r\n");
  // The length is given because the piece ends in a zero byte, which a plain literal would lose in
  // the comparison.
  EXPECT_EQ(ReadFile(out + "03.d"), std::string("GTDTl\0", 6));
  EXPECT_EQ(ReadFile(out + "03.txt"), "4754 4454 6C00\r\n");
  EXPECT_EQ(ReadFile(out + "04.d"), "\x21\x22\x30");
  // Piece 4 shares two bytes with piece 1 and ends with the file, so its last word is filled with
  // zero.
  EXPECT_EQ(ReadFile(out + "04.txt"), "2122 3000\r\n");
}

TEST_F(SplitterTest, PieceOfLengthZeroGivesEmptyFilesThatReplaceOldOnes) {
  // Both old files hold text, so a split that skipped the empty piece would leave it behind and
  // fail the checks.
  WriteFile(out + "01.d", std::string("old piece"));
  WriteFile(out + "01.txt", std::string("old dump"));
  ASSERT_TRUE(Split(Container({Bytes{}, B({1, 2})}), Fixed(6)).ok());
  EXPECT_TRUE(testing::FileExists(out + "01.d"));
  EXPECT_EQ(ReadFile(out + "01.d"), "");
  EXPECT_EQ(ReadFile(out + "01.txt"), "");
  EXPECT_EQ(ReadFile(out + "02.txt"), "0102\r\n");
}

TEST_F(SplitterTest, PieceNamesHaveAtLeastTwoDigits) {
  std::vector<Bytes> pieces;
  // The first byte of each piece is its own number, so the contents show which piece went to which
  // name: piece 100 holds 0x64.
  for (int i = 1; i <= 100; ++i) pieces.push_back(B({i, 0xEE}));
  int count = 0;
  ASSERT_TRUE(Split(Container(pieces), Fixed(6), &count).ok());
  EXPECT_EQ(count, 100);
  EXPECT_EQ(ReadFile(out + "01.d"), "\x01\xEE");
  EXPECT_EQ(ReadFile(out + "09.d"), "\x09\xEE");
  EXPECT_EQ(ReadFile(out + "10.d"), "\x0A\xEE");
  EXPECT_EQ(ReadFile(out + "99.d"), "\x63\xEE");
  EXPECT_EQ(ReadFile(out + "100.d"), "\x64\xEE");
  EXPECT_EQ(ReadFile(out + "100.txt"), "64EE\r\n");
  EXPECT_EQ(ReadFile(out + "09.txt"), "09EE\r\n");
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(out)) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 200u) << "no other names, such as 1.d or 001.d";
}

TEST_F(SplitterTest, CountOfZeroOneOrBelowWritesNothing) {
  // Halving 0, 1 or a negative field gives no piece to write. The entry {8, 4} lies inside the
  // 16-byte file, so a splitter that read it anyway would leave files in the output folder.
  for (int16_t field : {0, 1, -1, -2, -32768}) {
    Bytes file = GtdtlHead(field, {{8, 4}});
    // Starts at a value the splitter must replace, so the check for 0 shows that the count was
    // really set.
    int count = -1;
    ASSERT_TRUE(Split(file, Fixed(6), &count).ok()) << field;
    EXPECT_EQ(count, 0) << field;
    EXPECT_TRUE(fs::is_empty(out)) << field;
  }
  // A container of the header alone, six bytes long, has no pieces either.
  ASSERT_TRUE(Split(B({'G', 'T', 'D', 'T', 'l', 0}), Fixed(6)).ok());
  EXPECT_TRUE(fs::is_empty(out));
}

TEST_F(SplitterTest, EachPieceGetsItsOwnRowLengthFromTheSettings) {
  // Key 0 serves the pieces without a key of their own, here 1 and 3, and gives them 2 words to a
  // row. Key 2 gives the second piece 3 words. Keys are matched as written, so 03 applies to no
  // piece.
  WriteFile(dir / "Kestrin.ini", std::string("[lengths]\r\n0=2\r\n2=3\r\n03=1\r\n"));
  Settings settings;
  ASSERT_TRUE(LoadSettings(dir / "Kestrin.ini", &settings).ok());
  const Bytes piece = B({1, 2, 3, 4, 5, 6, 7, 8});
  ASSERT_TRUE(Split(Container({piece, piece, piece}), settings.RowLengths()).ok());
  EXPECT_EQ(ReadFile(out + "01.txt"), "0102 0304\r\n0506 0708\r\n");
  EXPECT_EQ(ReadFile(out + "02.txt"), "0102 0304 0506\r\n0708\r\n");
  EXPECT_EQ(ReadFile(out + "03.txt"), "0102 0304\r\n0506 0708\r\n") << "key 03 is not piece 3's";
}

// Output failures of piece 2; piece 1 stays complete.
TEST_F(SplitterTest, OutputFailuresNameTheFileAndKeepEarlierPieces) {
  const bool have_full_disk = fs::exists("/dev/full");
  struct Case {
    const char* blocker;  // the name in the output folder that is in the way
    bool full_disk;       // a link to /dev/full instead of a folder
    const char* ending;
    bool piece_written;   // 02.d complete
  };
  const Case cases[] = {
      {"02.d", false, " - File Creation Error", false},
      {"02.d", true, " - File Write Error", false},
      {"02.txt", false, " - File Creation Error", true},
      {"02.txt", true, " - File Write Error", true},
  };
  const Bytes p1 = B({1, 2, 3, 4, 5});
  const Bytes p2 = B({6, 7, 8, 9});
  for (const Case& c : cases) {
    if (c.full_disk && !have_full_disk) continue;  // a system without /dev/full
    fs::remove_all(out);
    fs::create_directories(out);
    if (c.full_disk) {
      // Opening the link succeeds, but the device refuses every write as if the disk were full.
      // This reaches the write error, while a folder under the same name already makes the
      // creation fail.
      fs::create_symlink("/dev/full", out + c.blocker);
    } else {
      fs::create_directories(out + c.blocker);
    }
    Status status = Split(Container({p1, p2, B({10})}), Fixed(6));
    EXPECT_EQ(status.kind(), Status::Kind::kMessage) << c.blocker;
    EXPECT_EQ(status.message(), out + c.blocker + c.ending);
    EXPECT_EQ(ReadFile(out + "01.d"), AsText(p1));
    // The fifth byte of piece 1 is paired with 06, the first byte of piece 2, although piece 2
    // itself can't be written.
    EXPECT_EQ(ReadFile(out + "01.txt"), "0102 0304 0506\r\n");
    if (c.piece_written) {
      EXPECT_EQ(ReadFile(out + "02.d"), AsText(p2));
    } else {
      // The .d file is written before the dump is created, so a failure there leaves no .txt for
      // the piece.
      EXPECT_FALSE(fs::exists(out + "02.txt"));
    }
    EXPECT_FALSE(fs::exists(out + "03.d")) << "the action ends at the failure";
  }
}

TEST_F(SplitterTest, RowLengthThatIsNotAnIntegerEndsTheActionBeforeThePiece) {
  WriteFile(dir / "Kestrin.ini", std::string("[lengths]\n2=six\n"));
  Settings settings;
  // Loading accepts the bad value; it is only turned into a number when the lookup is asked for
  // piece 2.
  ASSERT_TRUE(LoadSettings(dir / "Kestrin.ini", &settings).ok());
  const Bytes p1 = B({1, 2, 3, 4});
  Status status = Split(Container({p1, p1, p1}), settings.RowLengths());
  EXPECT_EQ(status.kind(), Status::Kind::kException);
  EXPECT_EQ(status.message(), "'six' is not a valid integer value");
  EXPECT_EQ(ReadFile(out + "01.d"), AsText(p1));
  EXPECT_EQ(ReadFile(out + "01.txt"), "0102 0304\r\n");
  // The row length is looked up before either file of the piece is created, so the failure leaves
  // no trace of piece 2.
  EXPECT_FALSE(fs::exists(out + "02.d"));
  EXPECT_FALSE(fs::exists(out + "02.txt"));
}

TEST_F(SplitterTest, TableEntriesAndPiecesPastTheEndStopTheAction) {
  struct Case {
    const char* what;
    Bytes file;
    const char* message;  // behind the source path
  };
  // Pieces 1 and 2 are the header's first bytes; the table claims more.
  Bytes cut_entry = GtdtlHead(6, {{0, 5}, {0, 6}});
  // Adds 4 of the 8 bytes of the third entry, so the file ends in the middle of it.
  testing::PutU32(&cut_entry, 0);
  // With three entries the file is 32 bytes long. In 32 bits, 0xFFFFFFF0 + 0x20 would wrap to 16
  // and 8 + 0xFFFFFFFF to 7, both of which look inside the file, so the range check must not add
  // in 32 bits. An offset of 33 fails even with length 0.
  const Case cases[] = {
      {"entry of piece 3 missing", GtdtlHead(6, {{0, 5}, {0, 6}}),
       " - the table entry of piece 3 lies past the end of the file"},
      {"entry of piece 3 cut short", cut_entry, " - the table entry of piece 3 lies past the end of the file"},
      {"piece 3 one byte too long", GtdtlHead(6, {{0, 5}, {0, 6}, {0, 33}}),
       " - piece 3 (offset 0, length 33) runs past the end of the file"},
      {"piece 3 starts past the end", GtdtlHead(6, {{0, 5}, {0, 6}, {33, 0}}),
       " - piece 3 (offset 33, length 0) runs past the end of the file"},
      {"offset + length wraps in 32 bits", GtdtlHead(6, {{0, 5}, {0, 6}, {0xFFFFFFF0u, 0x20}}),
       " - piece 3 (offset 4294967280, length 32) runs past the end of the file"},
      {"length wraps in 32 bits", GtdtlHead(6, {{0, 5}, {0, 6}, {8, 0xFFFFFFFFu}}),
       " - piece 3 (offset 8, length 4294967295) runs past the end of the file"},
  };
  for (const Case& c : cases) {
    fs::remove_all(out);
    fs::create_directories(out);
    Status status = Split(c.file, Fixed(6));
    EXPECT_EQ(status.kind(), Status::Kind::kMessage) << c.what;
    EXPECT_EQ(status.message(), source + c.message) << c.what;
    // Entries are checked one by one as their piece comes up, so pieces 1 and 2 are already
    // written when the third is refused.
    EXPECT_EQ(ReadFile(out + "01.d"), "GTDTl") << c.what;
    EXPECT_EQ(ReadFile(out + "02.txt"), "4754 4454 6C00\r\n") << c.what;
    EXPECT_FALSE(fs::exists(out + "03.d")) << c.what;
  }
  // A piece that ends exactly at the end of the file is whole.
  ASSERT_TRUE(Split(GtdtlHead(6, {{0, 5}, {0, 6}, {0, 32}}), Fixed(16)).ok());
  EXPECT_EQ(ReadFile(out + "03.d").size(), 32u);
}

}  // namespace
}  // namespace kestrin

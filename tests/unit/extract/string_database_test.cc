/*
 * Feeds ExtractStringDatabase with databases built in memory and checks both of its results: the
 * list file in the output folder and the lines loaded from it. Extract() stores the bytes under
 * the current source path and runs the action, which also reports the path of the list. The tests
 * cover how a record becomes a line, where reading stops, and what a failure leaves behind. On
 * failure the lines written before a bad record stay in the list file, but the LineList keeps its
 * earlier contents.
 */
#include "extract/string_database.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/fixtures.h"
#include "support/temp_dir.h"

namespace kestrin {
namespace {

namespace fs = std::filesystem;
using testing::Append;
using testing::B;
using testing::Bytes;
using testing::ReadFile;
using testing::TempDir;
using testing::Wsdb;
using testing::WsdbRecord;
using testing::WsdbString;
using testing::WsdbWithEnd;
using testing::WriteFile;

class StringDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir / "in");
    fs::create_directories(out);
  }

  // Uses the source member as it stands, so a test can change the picked file by assigning to it
  // before the call.
  Status Extract(const Bytes& database) {
    WriteFile(source, database);
    return ExtractStringDatabase(source, out, &data, &list_path, &lines);
  }

  // Reads the list under its default name; a test that changes source has to read its own path.
  std::string List() { return ReadFile(out + "strings.bin.txt"); }

  // Declared first because source and out are built from it during initialization.
  TempDir dir;
  std::string source = dir / "in/strings.bin";
  std::string out = dir / "out/";
  ByteBuffer data;
  std::string list_path;
  LineList lines;
};

TEST_F(StringDatabaseTest, OneLineOfLowBytesPerRecord) {
  // A record is a 2-byte count, that many 2-byte units and a closing unit. Count 0 therefore takes
  // 4 bytes, while -1 stands alone in 2 bytes. A wrong step over either would shift every record
  // behind it.
  const Bytes database = Wsdb({
      WsdbRecord(2, {0x0041, 0x3042}),                  // only the low bytes count
      WsdbRecord(3, {0x0041, 0x0000, 0x0042}),          // cut at the first zero low byte
      WsdbRecord(3, {0x0041, 0x3000, 0x0042}),          // a unit 3000 cuts too
      WsdbRecord(0, {}),                                // empty; the next is 4 bytes on
      WsdbRecord(-1, {}, /*closing=*/false),            // empty; the next is 2 bytes on
      WsdbRecord(5, {0x0D41, 0x410D, 0x000A, 0x42FF, 0x8080}),  // 0D and 0A as "?"
      WsdbString("last"),
  });
  ASSERT_TRUE(Extract(database).ok());
  EXPECT_EQ(list_path, out + "strings.bin.txt");
  // In the sixth line, 0x410D and 0x000A have the low bytes 0D and 0A and become question marks,
  // since a raw line break would split the line and shift the numbers of later strings.
  EXPECT_EQ(List(), "AB\r\nA\r\nA\r\n\r\n\r\nA??\xFF\x80\r\nlast\r\n");
  // Line k of the loaded list is string k.
  ASSERT_EQ(lines.count(), 7u);
  EXPECT_EQ(lines.Line(0), "AB");
  EXPECT_EQ(lines.Line(4), "");
  EXPECT_EQ(lines.Line(5), "A??\xFF\x80");
  EXPECT_EQ(lines.Line(6), "last");
}

TEST_F(StringDatabaseTest, RecordsStopAtTheEndOffset) {
  // "one" and "two" take 2 + 3 * 2 + 2 = 10 bytes each.
  const std::vector<Bytes> records = {WsdbString("one"), WsdbString("two"), WsdbString("three")};
  // Records start at 10, 20 and 30.
  struct Case {
    int32_t end;
    const char* list;
  };
  // The end offset is compared with the start of the next record: 20 leaves out the record at 20,
  // and 21 reads it whole. The first record is read whatever the offset says, even when it is
  // negative.
  const Case cases[] = {
      {10, "one\r\n"},       {0, "one\r\n"},      {-5, "one\r\n"},   {INT32_MIN, "one\r\n"},
      {20, "one\r\n"},       {21, "one\r\ntwo\r\n"}, {30, "one\r\ntwo\r\n"},
      {31, "one\r\ntwo\r\nthree\r\n"},
      // The records end before the end offset: the list ends with the data.
      {100000, "one\r\ntwo\r\nthree\r\n"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Extract(WsdbWithEnd(c.end, records)).ok()) << c.end;
    EXPECT_EQ(List(), c.list) << c.end;
  }
}

TEST_F(StringDatabaseTest, TheLastRecordMayLackItsClosingUnit) {
  // The data ends right after the unit for 'c', well before offset 1000. All the counted units are
  // there, so the record is complete.
  ASSERT_TRUE(Extract(WsdbWithEnd(1000, {WsdbString("a"), WsdbRecord(2, {'b', 'c'}, /*closing=*/false)})).ok());
  EXPECT_EQ(List(), "a\r\nbc\r\n");
}

TEST_F(StringDatabaseTest, OneRecordOfCountZeroGivesOneEmptyLine) {
  ASSERT_TRUE(Extract(Wsdb({WsdbRecord(0, {})})).ok());
  // One empty string is a line break and counts as one line, unlike a list without records, which
  // is an empty file with no lines.
  EXPECT_EQ(List(), "\r\n");
  ASSERT_EQ(lines.count(), 1u);
  EXPECT_EQ(lines.Line(0), "");
}

TEST_F(StringDatabaseTest, ADatabaseWithoutRecordsGivesAnEmptyList) {
  // The file ends where the first record would begin, which is no error even though the end offset
  // promises more. A single byte of a count there would be one.
  ASSERT_TRUE(Extract(WsdbWithEnd(100, {})).ok());
  EXPECT_TRUE(testing::FileExists(out + "strings.bin.txt"));
  EXPECT_EQ(List(), "");
  EXPECT_EQ(lines.count(), 0u);
}

TEST_F(StringDatabaseTest, RecordsLongerThan797UnitsAreWrittenWhole) {
  // 2000 letters in a repeating alphabet, so lost or doubled parts would show up in the
  // comparison.
  std::string text;
  for (int i = 0; i < 2000; ++i) text += static_cast<char>('A' + i % 26);
  ASSERT_TRUE(Extract(Wsdb({WsdbString(text), WsdbString("next")})).ok());
  EXPECT_EQ(List(), text + "\r\nnext\r\n");
  EXPECT_EQ(lines.Line(1), "next");
}

TEST_F(StringDatabaseTest, TheListIsNamedAfterThePickedFileInTheOutputFolder) {
  fs::create_directories(dir / "in/deeper/folder");
  source = dir / "in/deeper/folder/names.dat";
  // The old text is longer than the new list, so any of it left behind the new end would show.
  WriteFile(out + "names.dat.txt", std::string("an older, longer list\r\n"));
  ASSERT_TRUE(Extract(Wsdb({WsdbString("x")})).ok());
  EXPECT_EQ(list_path, out + "names.dat.txt");
  EXPECT_EQ(ReadFile(out + "names.dat.txt"), "x\r\n");
  EXPECT_FALSE(fs::exists(dir / "in/deeper/folder/names.dat.txt"));
  EXPECT_EQ(StringListPath("C", ""), "C.txt");
}

TEST_F(StringDatabaseTest, BadRecordsStopTheActionAndKeepTheLinesBefore) {
  struct Case {
    const char* what;
    Bytes database;
    const char* message;
    const char* list;
  };
  Bytes count_cut = WsdbWithEnd(1000, {WsdbString("a"), WsdbString("b")});
  // The records start at 10 and 16, so this lone byte at 22 is half of a third count. Messages
  // number records from 0, which makes it record 2.
  count_cut.push_back(7);
  const Case cases[] = {
      {"count -2", Wsdb({WsdbString("a"), WsdbRecord(-2, {}), WsdbString("b")}),
       " - string record 1: the count -2 is negative", "a\r\n"},
      {"count -32768", Wsdb({WsdbRecord(-32768, {}), WsdbString("b")}),
       " - string record 0: the count -32768 is negative", ""},
      {"count cut short", count_cut, " - string record 2: the count runs past the end of the file", "a\r\nb\r\n"},
      {"units cut short", WsdbWithEnd(1000, {WsdbString("a"), WsdbRecord(5, {'x', 'y'}, false)}),
       " - string record 1: the text runs past the end of the file", "a\r\n"},
      {"first record cut short", B({100, 0, 0, 0, 'W', 'S', 'D', 'B', 0, 0, 1}),
       " - string record 0: the count runs past the end of the file", ""},
  };
  for (const Case& c : cases) {
    lines.Clear();
    // A marker line: the single line still present after the failure shows that the list was
    // neither cleared nor loaded.
    lines.Add("kept");
    Status status = Extract(c.database);
    EXPECT_EQ(status.kind(), Status::Kind::kMessage) << c.what;
    EXPECT_EQ(status.message(), source + c.message) << c.what;
    EXPECT_EQ(List(), c.list) << c.what;
    ASSERT_EQ(lines.count(), 1u) << "the loaded list stays as it was: " << c.what;
  }
}

TEST_F(StringDatabaseTest, ListFailuresNameTheList) {
  // A folder under the name of the list makes its creation fail.
  fs::create_directories(out + "strings.bin.txt");
  Status status = Extract(Wsdb({WsdbString("a")}));
  EXPECT_EQ(status.kind(), Status::Kind::kMessage);
  EXPECT_EQ(status.message(), out + "strings.bin.txt - File Creation Error");
  EXPECT_EQ(list_path, out + "strings.bin.txt");
  // Ends the test at this point, after the creation failure has been checked.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full for the write failures";

  fs::remove_all(out + "strings.bin.txt");
  fs::create_symlink("/dev/full", out + "strings.bin.txt");
  lines.Clear();
  lines.Add("kept");
  status = Extract(Wsdb({WsdbString("a"), WsdbString("b")}));
  EXPECT_EQ(status.kind(), Status::Kind::kMessage);
  EXPECT_EQ(status.message(), out + "strings.bin.txt - File Write Error");
  EXPECT_EQ(lines.count(), 1u);

  // A list bigger than any write buffer fails as well.
  std::vector<Bytes> many(30000, WsdbString("a fairly long made-up name for a part"));
  // The list would be 30000 lines of 39 bytes, about 1.17 MB, so a buffering writer meets the
  // refusal in the middle of the list and not just when it flushes the end. The list above is only
  // a few bytes long.
  status = Extract(Wsdb(many));
  EXPECT_EQ(status.message(), out + "strings.bin.txt - File Write Error");
}

}  // namespace
}  // namespace kestrin

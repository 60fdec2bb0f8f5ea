// Packing a string list into a database like a template: the list strings
// writes packs to the template byte for byte, edited lines come back from
// strings of the new database with the template's high bytes and closing
// units, the records behind move with the end offset, and every refusal or
// failure leaves the files as they were.
#include "pack/string_database_pack.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "extract/string_database.h"
#include "platform/line_list.h"
#include "support/file_ops_doubles.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

namespace kestrin {
namespace {

namespace fs = std::filesystem;

// Copies from over to. MinGW's copy_file refuses to overwrite an existing
// file even when told to, so the old one goes first.
void CopyOver(const std::string& from, const std::string& to) {
  fs::remove(to);
  fs::copy_file(from, to);
}
using testing::Append;
using testing::B;
using testing::Bytes;
using testing::FailingOps;
using testing::Listing;
using testing::ReadFile;
using testing::TempDir;
using testing::Wsdb;
using testing::WsdbRecord;
using testing::WsdbString;
using testing::WsdbWithEnd;
using testing::WriteFile;

std::string AsText(const Bytes& b) { return std::string(b.begin(), b.end()); }

// A record whose closing unit is the given one (the fixture's is zero).
Bytes RecordClosedBy(int16_t count, const std::vector<uint16_t>& units, uint16_t closing) {
  Bytes b = WsdbRecord(count, units, false);
  testing::PutU16(&b, closing);
  return b;
}

// The list of lines joined as strings writes them.
std::string ListText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

class StringPackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir / "in");
    fs::create_directories(out);
  }

  // The lines strings reads from the database at path (empty when it
  // can't).
  std::vector<std::string> StringsOf(const std::string& path) {
    ByteBuffer data;
    std::string list_path;
    LineList lines;
    fs::create_directories(dir / "lists");
    const Status status = ExtractStringDatabase(path, dir / "lists/", &data, &list_path, &lines);
    EXPECT_TRUE(status.ok()) << status.message();
    return lines.lines();
  }

  // Writes the template and its list as strings writes it into list.
  void WriteTemplate(const Bytes& database) {
    WriteFile(like, database);
    fs::create_directories(dir / "lists");
    std::string list_path;
    ByteBuffer data;
    ASSERT_TRUE(WriteStringList(like, dir / "lists/", &data, &list_path).ok());
    CopyOver(list_path, list);
  }

  Status Pack(FileOps* ops = &SystemFileOps(), PackedStringDatabase* pack = nullptr) {
    StringPackRequest request;
    request.list = list;
    request.like = like;
    request.out_folder = out;
    PackedStringDatabase own;
    PackedStringDatabase* p = pack ? pack : &own;
    Status status = p->Prepare(request);
    if (!status.ok()) return status;
    return p->Write(ops);
  }

  TempDir dir;
  std::string like = dir / "in/names.dat";
  std::string list = dir / "in/names.dat.txt";
  std::string out = dir / "out/";
  std::string packed = dir / "out/names.dat";
};

// Templates of every shape strings reads.
struct Shape {
  const char* what;
  Bytes database;
};

std::vector<Shape> Shapes() {
  Bytes unused = Wsdb({WsdbString("Corvane"), WsdbString("Taskel 25")});
  unused[8] = 0x5A;
  unused[9] = 0xA5;
  Bytes tail = WsdbWithEnd(10 + 14 + 8, {WsdbString("Rally"), WsdbString("GT"), B({0xAA, 0xBB, 0xCC, 0x00, 0x07})});
  Bytes cut_one = WsdbWithEnd(100, {WsdbString("Ab"), WsdbRecord(3, {0x4158, 0x0059, 0x025A}, false)});
  cut_one.push_back(0x66);
  return {
      {"plain strings and an empty one", Wsdb({WsdbString("Corvane 2.0"), WsdbString(""), WsdbString("Taskel")})},
      {"high bytes, a zero low byte inside the text, CR and LF shown as ?",
       Wsdb({WsdbRecord(3, {0x4141, 0x0142, 0xFF43}), WsdbRecord(4, {0x0041, 0x3000, 0x0042, 0x0043}),
             WsdbRecord(3, {0x0061, 0x000D, 0x010A}), WsdbRecord(2, {0x1200, 0x0041})})},
      {"counts 0 and -1, and closing units that aren't zero",
       Wsdb({WsdbRecord(0, {}), WsdbRecord(-1, {}, false), RecordClosedBy(2, {0x0078, 0x0079}, 0xBEEF),
             RecordClosedBy(0, {}, 0x1234), WsdbRecord(-1, {}, false)})},
      {"bytes 8 and 9 not zero", unused},
      {"bytes behind the end offset", tail},
      {"the file ends where the last text ends", WsdbWithEnd(500, {WsdbString("Ab"), WsdbRecord(2, {0x41, 0x42}, false)})},
      {"the file ends inside the last closing unit", cut_one},
      {"a count of -1 last, the file ending behind it", WsdbWithEnd(99, {WsdbString("Ab"), WsdbRecord(-1, {}, false)})},
      {"the end offset inside the last record read, bytes behind it",
       WsdbWithEnd(10 + 8 + 5, {WsdbString("Abc"), WsdbString("Defgh"), WsdbString("not read")})},
      {"the end offset below 10: one record read", WsdbWithEnd(4, {WsdbString("Only"), WsdbString("not read")})},
      {"a negative end offset", WsdbWithEnd(-7, {WsdbString("Only"), WsdbString("not read")})},
  };
}

TEST_F(StringPackTest, TheListStringsWritesPacksToTheTemplateByteForByte) {
  for (const Shape& s : Shapes()) {
    SCOPED_TRACE(s.what);
    WriteTemplate(s.database);
    PackedStringDatabase pack;
    ASSERT_TRUE(Pack(&SystemFileOps(), &pack).ok());
    EXPECT_EQ(ReadFile(packed), AsText(s.database));
    EXPECT_EQ(pack.changed(), 0u);
    EXPECT_EQ(pack.strings(), StringsOf(like).size());
    EXPECT_EQ(pack.out_path(), packed);
  }
}

// Every line of every shape edited in turn (shorter, longer, emptied, with
// a "?"): strings of the packed database gives the edited list, and the
// packed database packs to itself.
TEST_F(StringPackTest, EveryEditComesBackFromStringsOfTheNewDatabase) {
  const std::vector<std::string> edits = {"", "x", "A much longer name ? than before", std::string(300, 'L')};
  for (const Shape& s : Shapes()) {
    WriteTemplate(s.database);
    const std::vector<std::string> original = StringsOf(like);
    for (size_t k = 0; k < original.size(); ++k) {
      for (const std::string& edit : edits) {
        SCOPED_TRACE(std::string(s.what) + ", line " + std::to_string(k + 1) + " made \"" + edit.substr(0, 40) + "\"");
        std::vector<std::string> lines = original;
        lines[k] = edit;
        WriteFile(list, ListText(lines));
        {
          PackedStringDatabase pack;  // holds the output folder while it lives
          ASSERT_TRUE(Pack(&SystemFileOps(), &pack).ok());
          EXPECT_EQ(pack.changed(), edit == original[k] ? 0u : 1u);
        }
        EXPECT_EQ(StringsOf(packed), lines);
        const std::string bytes = ReadFile(packed);
        EXPECT_EQ(bytes.substr(4, 6), AsText(s.database).substr(4, 6)) << "WSDB and bytes 8, 9 kept";

        // The packed database as the template of its own list.
        CopyOver(packed, like);
        const Status again = Pack();
        ASSERT_TRUE(again.ok()) << again.message();
        EXPECT_EQ(ReadFile(packed), bytes);
        WriteFile(like, s.database);
      }
    }
  }
}

// The bytes of one changed record: the template's high bytes where it had
// units, zero beyond, its closing unit; the record behind moves and the end
// offset with it.
TEST_F(StringPackTest, AChangedRecordKeepsTheTemplatesHighBytesAndClosingUnit) {
  const Bytes old_record = RecordClosedBy(3, {0x4161, 0x4262, 0x4363}, 0x7E7F);
  const Bytes behind = WsdbString("Zed");
  const struct Case {
    const char* line;
    Bytes record;
  } cases[] = {
      {"xy", RecordClosedBy(2, {0x4178, 0x4279}, 0x7E7F)},
      {"xyz", RecordClosedBy(3, {0x4178, 0x4279, 0x437A}, 0x7E7F)},
      {"wxyz!", RecordClosedBy(5, {0x4177, 0x4278, 0x4379, 0x007A, 0x0021}, 0x7E7F)},
      {"", RecordClosedBy(0, {}, 0x7E7F)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const Bytes database = WsdbWithEnd(10 + 10 + 10, {old_record, behind, B({0xC1, 0xC2, 0xC3})});
    WriteTemplate(database);
    WriteFile(list, ListText({c.line, "Zed"}));
    ASSERT_TRUE(Pack().ok());
    Bytes expected = WsdbWithEnd(static_cast<int32_t>(10 + c.record.size() + 10), {c.record, behind, B({0xC1, 0xC2, 0xC3})});
    EXPECT_EQ(ReadFile(packed), AsText(expected));
  }
}

TEST_F(StringPackTest, RecordsWithoutAClosingUnitOfTheirOwn) {
  const struct Case {
    const char* what;
    Bytes database;
    std::vector<std::string> lines;
    Bytes expected;
  } cases[] = {
      {"a count of -1 gets a zero closing unit", WsdbWithEnd(10 + 2 + 10, {WsdbRecord(-1, {}, false), WsdbString("Abc")}),
       {"Hi", "Abc"}, WsdbWithEnd(10 + 8 + 10, {WsdbRecord(2, {'H', 'i'}), WsdbString("Abc")})},
      {"a last record cut after its text stays cut", WsdbWithEnd(1000, {WsdbRecord(2, {0x0141, 0x0242}, false)}),
       {"xyz"}, WsdbWithEnd(1002, {WsdbRecord(3, {0x0178, 0x0279, 0x007A}, false)})},
      {"a last record cut inside its closing unit keeps that byte",
       [] {
         Bytes b = WsdbWithEnd(1000, {WsdbRecord(1, {0x0141}, false)});
         b.push_back(0x66);
         return b;
       }(),
       {""},
       [] {
         Bytes b = WsdbWithEnd(998, {WsdbRecord(0, {}, false)});
         b.push_back(0x66);
         return b;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteTemplate(c.database);
    WriteFile(list, ListText(c.lines));
    ASSERT_TRUE(Pack().ok());
    EXPECT_EQ(ReadFile(packed), AsText(c.expected));
    EXPECT_EQ(StringsOf(packed), c.lines);
  }
}

// The end offset moves by the change of the records before it; one that
// points inside the last record read goes no further than its new end.
TEST_F(StringPackTest, TheEndOffsetMovesWithTheRecordsBeforeIt) {
  const struct Case {
    const char* what;
    int32_t end;
    std::vector<std::string> lines;  // for Abc, Defgh, and the record behind E
    int32_t new_end;
  } cases[] = {
      {"at the last record's end, the first grown", 10 + 10 + 14, {"Abcdef", "Defgh"}, 10 + 16 + 14},
      {"at the last record's end, the last shrunk", 10 + 10 + 14, {"Abc", "D"}, 10 + 10 + 6},
      {"inside the last record, the first shrunk", 10 + 10 + 5, {"A", "Defgh"}, 10 + 6 + 5},
      {"inside the last record, which shrinks under it", 10 + 10 + 12, {"Abc", "D"}, 10 + 10 + 6},
      {"past the file's end (read to the end)", 5000, {"Abcd", "Defgh", "tail"}, 5002},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteTemplate(WsdbWithEnd(c.end, {WsdbString("Abc"), WsdbString("Defgh"), WsdbString("tail")}));
    std::vector<std::string> lines = StringsOf(like);
    for (size_t k = 0; k < c.lines.size(); ++k) lines[k] = c.lines[k];
    ASSERT_EQ(lines.size(), c.lines.size());
    WriteFile(list, ListText(lines));
    ASSERT_TRUE(Pack().ok());
    const std::string bytes = ReadFile(packed);
    EXPECT_EQ(ByteReader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()).I32(0), c.new_end);
    EXPECT_EQ(StringsOf(packed), lines);
  }
}

// Lines end as LineList reads them: CR LF, a lone CR, a lone LF, and the
// last line may go without its end.
TEST_F(StringPackTest, AnyLineEndReadsAsItsLine) {
  WriteTemplate(Wsdb({WsdbString("One"), WsdbString("Two"), WsdbString(""), WsdbString("Four")}));
  for (const char* text : {"One\nTwo\n\nFour\n", "One\rTwo\r\rFour\r", "One\r\nTwo\n\rFour", "One\r\nTwo\r\n\r\nFour"}) {
    WriteFile(list, std::string(text));
    PackedStringDatabase pack;
    ASSERT_TRUE(Pack(&SystemFileOps(), &pack).ok()) << text;
    EXPECT_EQ(pack.changed(), 0u);
    EXPECT_EQ(ReadFile(packed), ReadFile(like));
  }
}

// Refusals name the file and the cause, and write nothing: an older
// database of that name stays, and no temporary is left.
TEST_F(StringPackTest, RefusalsChangeNothing) {
  const Bytes database = WsdbWithEnd(2147483600, {WsdbString("Abc"), WsdbString("Defgh")});
  const std::string longest(32767, 'x');
  const struct Case {
    const char* what;
    Bytes database;
    std::string list;
    std::string message;
  } cases[] = {
      {"a line too many", database, ListText({"Abc", "Defgh", "More"}),
       list + " - holds 3 lines, but the template " + like +
           " holds 2 strings: the list needs one line per string, as the strings action writes it"},
      {"the last empty line lost", Wsdb({WsdbString("Abc"), WsdbString("")}), "Abc\r\n",
       list + " - holds 1 line, but the template " + like + " holds 2 strings: the list needs one line per string, " +
           "as the strings action writes it"},
      {"a line over 32767 bytes", database, ListText({"Abc", longest + "y"}),
       list + " - line 2 (string record 1) is 32768 bytes long: a string holds at most 32767 characters"},
      {"a zero byte", database, ListText({std::string("Ab\0c", 4), "Defgh"}),
       list + " - line 1 (string record 0) holds a zero byte at character 3: the string would end there; remove it"},
      {"an end offset past 32 bits", database, ListText({"Abc", "Defgh" + std::string(40, 'x')}),
       packed + " - the end offset at byte 0 would be 2147483680, past a signed 32-bit number (at most 2147483647)"},
      {"not a string database", B({1, 2, 3, 4, 'W', 'S', 'D', 'X', 0, 0}), ListText({"Abc"}),
       like + " - Unknown File Type"},
      {"a template strings can't read", Wsdb({WsdbString("Abc"), WsdbRecord(-3, {})}), ListText({"Abc", ""}),
       like + " - string record 1: the count -3 is negative"},
  };
  WriteFile(packed, std::string("an older pack"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(like, c.database);
    WriteFile(list, c.list);
    const auto before = Listing(dir / "in");
    EXPECT_EQ(Pack().message(), c.message);
    EXPECT_EQ(Listing(out), (std::map<std::string, std::string>{{"names.dat", "an older pack"}}));
    EXPECT_EQ(Listing(dir / "in"), before);
  }

  // A line of exactly 32767 bytes fits.
  WriteFile(like, Wsdb({WsdbString("Abc"), WsdbString("Defgh")}));
  WriteFile(list, ListText({"Abc", longest}));
  ASSERT_TRUE(Pack().ok());
  EXPECT_EQ(StringsOf(packed), (std::vector<std::string>{"Abc", longest})) << "the long line packed whole";
}

TEST_F(StringPackTest, TheTemplateAndTheListAreNeverReplaced) {
  WriteTemplate(Wsdb({WsdbString("Abc")}));
  const std::string template_bytes = ReadFile(like);
  const auto before = Listing(dir / "in");
  StringPackRequest request;
  request.list = list;
  request.like = like;

  request.out_folder = dir / "in/";
  EXPECT_EQ(PackStringDatabase(request).message(),
            like + " - the template database itself would be replaced; write the packed database into another "
                   "folder");
  // Another name for the template, as the output's.
  fs::create_directories(dir / "linked");
  fs::create_hard_link(like, dir / "linked/names.dat");
  request.out_folder = dir / "linked/";
  EXPECT_EQ(PackStringDatabase(request).message(),
            dir / "linked/names.dat" +
                " - the template database itself would be replaced; write the packed database into another folder");
  // The list under the template's name in the output folder.
  fs::copy_file(like, dir / "other.dat");
  request.like = dir / "other.dat";
  fs::create_directories(dir / "lists");
  fs::copy_file(list, dir / "lists/other.dat");
  request.list = dir / "lists/other.dat";
  request.out_folder = dir / "lists/";
  EXPECT_EQ(PackStringDatabase(request).message(),
            dir / "lists/other.dat" +
                " - the string list itself would be replaced; write the packed database into another folder");
  // A folder given as the list.
  request.list = dir / "lists";
  request.out_folder = out;
  EXPECT_EQ(PackStringDatabase(request).message(),
            dir / "lists" + " - is a folder: a string database as the template (" + dir / "other.dat" +
                ") packs a string list; name the list file, for example other.dat.txt");
  request.list = dir / "missing.txt";
  EXPECT_EQ(PackStringDatabase(request).message(), dir / "missing.txt" + " - File Open Error");

  EXPECT_EQ(ReadFile(like), template_bytes);
  EXPECT_EQ(Listing(dir / "in"), before);
  EXPECT_TRUE(Listing(out).empty());
}

TEST_F(StringPackTest, AFailedWriteLeavesTheOldDatabase) {
  WriteTemplate(Wsdb({WsdbString("Abc"), WsdbString("Defgh")}));
  WriteFile(list, ListText({"Abc", "Changed"}));
  WriteFile(packed, std::string("an older pack"));
  const auto before = Listing(out);
  const struct Case {
    const char* fail;
    const char* ending;
  } cases[] = {{"write", " - File Write Error"}, {"finish", " - File Write Error"}, {"rename", " - File Rename Error"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fail);
    FailingOps ops;
    ops.fail = {{c.fail, "*"}};
    EXPECT_EQ(Pack(&ops).message(), packed + c.ending);
    EXPECT_EQ(Listing(out), before);
  }
  if (fs::exists("/dev/full")) {
    testing::FullDiskOps full;
    EXPECT_EQ(Pack(&full).message(), packed + " - File Write Error");
    EXPECT_EQ(Listing(out), before);
  }
  ASSERT_TRUE(Pack().ok());
  EXPECT_EQ(StringsOf(packed), (std::vector<std::string>{"Abc", "Changed"}));
}

TEST_F(StringPackTest, TellsAStringDatabaseByItsContent) {
  const struct Case {
    const char* what;
    Bytes file;
    bool database;
  } cases[] = {
      {"a database", Wsdb({WsdbString("Abc")}), true},
      {"a database under any name", WsdbWithEnd(0, {}), true},
      {"a container", testing::Container({B({1, 2})}), false},
      {"too short", B({0, 0, 0, 0, 'W', 'S', 'D'}), false},
  };
  for (const Case& c : cases) {
    WriteFile(dir / "in/x.bin", c.file);
    EXPECT_EQ(IsStringDatabaseFile(dir / "in/x.bin"), c.database) << c.what;
  }
  EXPECT_FALSE(IsStringDatabaseFile(dir / "missing"));
  EXPECT_FALSE(IsStringDatabaseFile(dir / "in"));
}

}  // namespace
}  // namespace kestrin

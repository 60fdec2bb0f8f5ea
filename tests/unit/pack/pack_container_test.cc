// Packing pieces into a container like a template: split then pack gives
// the template back byte for byte, changed pieces come back from a split of
// the new container, and every refusal or failure leaves the files as they
// were.
#include "pack/pack_container.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "extract/container.h"
#include "extract/splitter.h"
#include "support/file_ops_doubles.h"
#include "support/fixtures.h"
#include "support/memory_input_files.h"
#include "support/temp_dir.h"

namespace kestrin {
namespace {

namespace fs = std::filesystem;
using testing::B;
using testing::Bytes;
using testing::Entry;
using testing::GtdtlHead;
using testing::FailingOps;
using testing::FullDiskOps;
using testing::Listing;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

std::string AsText(const Bytes& b) { return std::string(b.begin(), b.end()); }

// A container of size bytes: header and table for the entries, then bytes
// that differ from their neighbours (so a misplaced byte shows).
Bytes Layout(int16_t count_field, const std::vector<Entry>& entries, size_t size) {
  Bytes b = GtdtlHead(count_field, entries);
  for (size_t i = b.size(); i < size; ++i) b.push_back(static_cast<uint8_t>(i * 7 + 3));
  b.resize(size);
  return b;
}

// The pieces of container as its table gives them.
std::vector<Bytes> PiecesOf(const std::string& container, std::vector<Piece>* places = nullptr) {
  const ByteReader file(reinterpret_cast<const uint8_t*>(container.data()), container.size());
  std::vector<Bytes> pieces;
  for (int i = 1; i <= ContainerEntryCount(file); ++i) {
    Piece p;
    EXPECT_TRUE(ContainerPiece(file, "packed", i, &p).ok()) << "piece " << i << " lies outside the container";
    pieces.emplace_back(container.begin() + p.offset, container.begin() + p.offset + p.length);
    if (places) places->push_back(p);
  }
  return pieces;
}

class PackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(splits);
    fs::create_directories(out);
  }

  // Writes the template and splits it into splits/ with the real splitter.
  void SplitTemplate(const Bytes& container) {
    WriteFile(like, container);
    ByteBuffer data;
    auto six = [](int, int32_t* v) {
      *v = 6;
      return Status::Ok();
    };
    ASSERT_TRUE(SplitContainer(like, splits, six, &data).ok());
  }

  Status Pack(FileOps* ops = &SystemFileOps()) {
    PackRequest request;
    request.splits = splits;
    request.like = like;
    request.out_folder = out;
    return PackContainer(request, ops);
  }

  void SetPiece(int i, const Bytes& bytes) { WriteFile(splits + PieceFileName(i), bytes); }

  TempDir dir;
  std::string splits = dir / "splits/";
  std::string out = dir / "out/";
  std::string like = dir / "cars.dat";
  std::string packed = dir / "out/cars.dat";
};

TEST_F(PackTest, SplitThenPackGivesTheTemplateBackByteForByte) {
  struct Case {
    const char* what;
    Bytes container;
  } cases[] = {
      {"pieces back to back, odd lengths", testing::Container({B({1, 2, 3}), B({4}), B({5, 6, 7, 8, 9})})},
      {"pieces in reverse order, gaps, bytes behind the last",
       Layout(6, {{60, 5}, {45, 7}, {32, 9}}, 70)},
      {"pieces sharing bytes: twins, one inside another, an overlap",
       Layout(8, {{40, 10}, {40, 10}, {44, 3}, {48, 9}}, 60)},
      {"empty pieces: in the head, at the end, inside and between pieces",
       Layout(10, {{0, 0}, {48, 8}, {52, 0}, {56, 0}, {56, 4}}, 60)},
      {"an odd count field and bytes between the table and the first piece",
       Layout(5, {{30, 4}, {34, 4}}, 40)},
      {"no pieces at all", Layout(0, {}, 20)},
      {"a negative count", Layout(-4, {{16, 4}}, 24)},
      {"a piece over the table itself", Layout(4, {{0, 30}, {20, 6}}, 30)},
      {"only empty pieces", Layout(4, {{0, 0}, {24, 0}}, 24)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(splits);
    fs::create_directories(splits);
    SplitTemplate(c.container);
    ASSERT_TRUE(Pack().ok()) << Pack().message();
    EXPECT_EQ(ReadFile(packed), AsText(c.container));
  }
}

// A piece of the template's length is compared with the template all the
// way through: one byte changed anywhere, in the first, a middle or the last
// block of a piece much longer than any read, makes it a changed piece that
// is packed with its new bytes, and a piece that is only read as far as it
// agrees is never taken for unchanged.
TEST_F(PackTest, APieceOfTheSameLengthIsComparedToItsLastByte) {
  const size_t kLong = 300001;  // several of the blocks a piece is read in
  const Bytes container = Layout(4, {{24, static_cast<uint32_t>(kLong)}, {24 + static_cast<uint32_t>(kLong), 5}},
                                 24 + kLong + 5);
  const Bytes original(container.begin() + 24, container.begin() + 24 + static_cast<std::ptrdiff_t>(kLong));
  const size_t changes[] = {0, 1, (size_t{128} << 10) - 1, size_t{128} << 10, kLong / 2, kLong - 1};
  for (size_t at : changes) {
    SCOPED_TRACE("byte " + std::to_string(at));
    fs::remove_all(splits);
    fs::create_directories(splits);
    SplitTemplate(container);
    Bytes changed = original;
    changed[at] ^= 0x5A;
    SetPiece(1, changed);
    ASSERT_TRUE(Pack().ok()) << Pack().message();
    Bytes expected = container;
    expected[24 + at] ^= 0x5A;
    EXPECT_EQ(ReadFile(packed), AsText(expected)) << "changed in place, the rest as it was";
  }
  // The same bytes come back as the template.
  fs::remove_all(splits);
  fs::create_directories(splits);
  SplitTemplate(container);
  ASSERT_TRUE(Pack().ok());
  EXPECT_EQ(ReadFile(packed), AsText(container));
}

// The sample data set's folder; the Windows test program runs in a folder
// that holds the sample data set and reads it from there.
#ifdef KESTRIN_SAMPLE_DIR
const char kSampleDir[] = KESTRIN_SAMPLE_DIR;
#else
const char kSampleDir[] = "";
#endif

TEST_F(PackTest, TheSampleContainersComeBackByteForByte) {
  for (const char* name : {"gtmode_data.dat", "gtmode_data_dev.dat"}) {
    SCOPED_TRACE(name);
    const std::string sample = ReadFile(std::string(kSampleDir) + name);
    ASSERT_FALSE(sample.empty());
    fs::remove_all(splits);
    fs::create_directories(splits);
    SplitTemplate(Bytes(sample.begin(), sample.end()));
    Status s = Pack();
    ASSERT_TRUE(s.ok()) << s.message();
    EXPECT_EQ(ReadFile(packed), sample);

    // A grown piece 1 moves every other piece; each is still itself.
    std::vector<Bytes> before = PiecesOf(sample);
    Bytes grown = before[0];
    grown.push_back(0x5A);
    SetPiece(1, grown);
    ASSERT_TRUE(Pack().ok());
    std::vector<Bytes> after = PiecesOf(ReadFile(packed));
    before[0] = grown;
    EXPECT_EQ(after, before);
  }
}

// The exact bytes of a grown, a shrunk and a rewritten piece, at the
// template's alignment of 8: the gap behind a piece moves with it.
TEST_F(PackTest, ChangedPiecesMoveTheLaterOnesAndTheTableFollows) {
  //   0..24 header and table, 24..30 piece 1, 30..32 gap, 32..36 piece 2,
  //   36..38 trailing bytes
  Bytes container = GtdtlHead(4, {{24, 6}, {32, 4}});
  testing::Append(&container, B({0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0x6A, 0x6B, 0xB1, 0xB2, 0xB3, 0xB4, 0x7E, 0x7F}));
  SplitTemplate(container);

  struct Case {
    const char* what;
    Bytes piece1;
    Bytes expected;
  } cases[] = {
      {"grown by one", B({1, 2, 3, 4, 5, 6, 7}),
       [] {
         Bytes b = GtdtlHead(4, {{24, 7}, {40, 4}});
         testing::Append(&b, B({1, 2, 3, 4, 5, 6, 7, 0, 0, 0, 0, 0, 0, 0, 0x6A, 0x6B, 0xB1, 0xB2, 0xB3, 0xB4, 0x7E,
                                0x7F}));
         return b;
       }()},
      {"shrunk by one", B({1, 2, 3, 4, 5}),
       [] {
         Bytes b = GtdtlHead(4, {{24, 5}, {32, 4}});
         testing::Append(&b, B({1, 2, 3, 4, 5, 0, 0x6A, 0x6B, 0xB1, 0xB2, 0xB3, 0xB4, 0x7E, 0x7F}));
         return b;
       }()},
      {"same length", B({1, 2, 3, 4, 5, 6}),
       [] {
         Bytes b = GtdtlHead(4, {{24, 6}, {32, 4}});
         testing::Append(&b, B({1, 2, 3, 4, 5, 6, 0x6A, 0x6B, 0xB1, 0xB2, 0xB3, 0xB4, 0x7E, 0x7F}));
         return b;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetPiece(1, c.piece1);
    ASSERT_TRUE(Pack().ok());
    EXPECT_EQ(ReadFile(packed), AsText(c.expected));
  }
}

TEST_F(PackTest, PiecesThatSharedBytesComeBackApartWhenOneChanges) {
  // Pieces 1 and 2 are the same bytes; piece 3 lies inside them.
  const Bytes container = Layout(6, {{32, 8}, {32, 8}, {34, 2}}, 44);
  SplitTemplate(container);
  const std::vector<Bytes> before = PiecesOf(AsText(container));

  // Piece 2 changed alone: piece 1 and 3 keep their bytes.
  SetPiece(2, B({9, 9, 9, 9, 9, 9, 9, 9}));
  ASSERT_TRUE(Pack().ok());
  std::vector<Bytes> after = PiecesOf(ReadFile(packed));
  EXPECT_EQ(after, (std::vector<Bytes>{before[0], B({9, 9, 9, 9, 9, 9, 9, 9}), before[2]}));

  // Pieces 1 and 2 changed alike, and piece 3 with them as it lies inside:
  // they keep sharing, the container keeps its size.
  Bytes both = before[0];
  both[2] = 0x11;
  both[3] = 0x22;
  SetPiece(1, both);
  SetPiece(2, both);
  SetPiece(3, B({0x11, 0x22}));
  ASSERT_TRUE(Pack().ok());
  std::vector<Piece> places;
  after = PiecesOf(ReadFile(packed), &places);
  EXPECT_EQ(after, (std::vector<Bytes>{both, both, B({0x11, 0x22})}));
  EXPECT_EQ(ReadFile(packed).size(), container.size());
  EXPECT_EQ(places[0].offset, places[1].offset);
}

// The real calls without the sync to disk: the generated containers below
// are about layout, and hundreds of syncs only cost time.
class NoSyncOps : public FileOps {
 public:
  bool Finish(OutputFile* file, bool) override { return file->Close(); }
};

// Generated containers with every kind of layout; random edits; the packed
// container must hold exactly the new pieces, keep the template's order and
// alignment, and come back whole when nothing changed.
TEST_F(PackTest, GeneratedContainersRoundTripAndTakeEdits) {
  NoSyncOps ops;
  std::mt19937 random(20261217);
  auto below = [&random](uint32_t n) { return n == 0 ? 0u : static_cast<uint32_t>(random() % n); };
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const int count = 1 + static_cast<int>(below(10));
    const uint32_t step = 1u << below(5);  // alignment of the places laid down
    std::vector<Entry> entries(static_cast<size_t>(count));
    uint32_t at = 8 + 8 * static_cast<uint32_t>(count);
    at = (at + step - 1) / step * step;
    std::vector<int> order(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) order[static_cast<size_t>(i)] = i;
    std::shuffle(order.begin(), order.end(), random);
    for (size_t k = 0; k < order.size(); ++k) {
      Entry& e = entries[static_cast<size_t>(order[k])];
      const uint32_t kind = below(6);
      if (kind == 0 && k > 0) {
        e = entries[static_cast<size_t>(order[k - 1])];  // a twin
      } else if (kind == 1 && k > 0 && entries[static_cast<size_t>(order[k - 1])].length > 2) {
        const Entry& o = entries[static_cast<size_t>(order[k - 1])];  // inside or over the end of another
        e.offset = o.offset + 1 + below(o.length - 1);
        e.length = below(o.length + 3);
        at = std::max(at, (e.offset + e.length + step - 1) / step * step);
      } else {
        at += below(3) * step;  // a gap
        e.offset = at;
        e.length = below(4) == 0 ? 0 : below(40);
        at += e.length;
        at = (at + step - 1) / step * step;
      }
    }
    const size_t size = at + below(5);
    for (const Entry& e : entries) ASSERT_LE(e.offset + e.length, size);
    const Bytes container = Layout(static_cast<int16_t>(2 * count), entries, size);
    fs::remove_all(splits);
    fs::create_directories(splits);
    SplitTemplate(container);
    Status s = Pack(&ops);
    ASSERT_TRUE(s.ok()) << s.message();
    ASSERT_EQ(ReadFile(packed), AsText(container));

    // The template's alignment, found here the plain way.
    uint32_t alignment = 4096;
    bool any = false;
    for (const Entry& e : entries) {
      if (e.length == 0) continue;
      any = true;
      while (e.offset % alignment) alignment /= 2;
    }
    if (!any) alignment = 1;

    std::vector<Bytes> expected = PiecesOf(AsText(container));
    for (int i = 0; i < count; ++i) {
      if (below(3) != 0) continue;
      Bytes& p = expected[static_cast<size_t>(i)];
      switch (below(3)) {
        case 0: p.resize(p.size() + 1 + below(9), 0xEE); break;
        case 1: p.resize(p.size() > 0 ? below(static_cast<uint32_t>(p.size())) : 0); break;
        default:
          if (!p.empty()) p[below(static_cast<uint32_t>(p.size()))] ^= 0xFF;
      }
      SetPiece(i + 1, p);
    }
    s = Pack(&ops);
    ASSERT_TRUE(s.ok()) << s.message();
    const std::string result = ReadFile(packed);
    ASSERT_EQ(result.substr(0, 8), AsText(container).substr(0, 8));
    std::vector<Piece> places;
    ASSERT_EQ(PiecesOf(result, &places), expected);
    for (int i = 0; i < count; ++i) {
      const Piece& p = places[static_cast<size_t>(i)];
      if (p.length > 0) {
        EXPECT_EQ(p.offset % alignment, 0u) << "piece " << i + 1;
      }
      for (int j = 0; j < count; ++j) {
        if (entries[static_cast<size_t>(i)].offset < entries[static_cast<size_t>(j)].offset &&
            entries[static_cast<size_t>(i)].offset >= 8 + 8 * static_cast<uint32_t>(count)) {
          EXPECT_LE(p.offset, places[static_cast<size_t>(j)].offset) << "pieces " << i + 1 << " and " << j + 1;
        }
      }
    }
  }
}

TEST_F(PackTest, RefusalsNameTheFileAndWriteNothing) {
  SplitTemplate(testing::Container({B({1, 2, 3}), B({4, 5})}));
  WriteFile(packed, std::string("an older pack"));

  fs::remove(splits + "02.d");
  EXPECT_EQ(Pack().message(), splits + "02.d - File Open Error: the file of piece 2 is missing");
  EXPECT_EQ(ReadFile(packed), "an older pack");

  fs::create_directories(splits + "02.d");
  EXPECT_EQ(Pack().message(), splits + "02.d - File Open Error");
  fs::remove(splits + "02.d");

  // A piece too long for a 32-bit length, found from its size alone (the
  // file is sparse and is never read).
  { std::ofstream touch(splits + "02.d"); }
  std::error_code ec;
  fs::resize_file(splits + "02.d", (uint64_t{1} << 32), ec);
  if (!ec) {
    EXPECT_EQ(Pack().message(), splits + "02.d - File Too Large: a piece holds at most 4294967295 bytes");
  }
  fs::remove(splits + "02.d");
  SetPiece(2, B({4, 5}));
  EXPECT_EQ(ReadFile(packed), "an older pack");
  EXPECT_EQ(Listing(out).size(), 1u) << "nothing beside the old pack";

  WriteFile(like, std::string("GTDTX\0\0\0", 8));
  EXPECT_EQ(Pack().message(), like + " - Unknown File Type");
  WriteFile(like, GtdtlHead(4, {{8, 4}}));
  EXPECT_EQ(Pack().message(), like + " - the table entry of piece 2 lies past the end of the file");
  EXPECT_EQ(ReadFile(packed), "an older pack");
}

TEST_F(PackTest, TheTemplateItselfIsNeverReplaced) {
  const Bytes container = testing::Container({B({1, 2, 3}), B({4, 5})});
  SplitTemplate(container);
  SetPiece(1, B({7, 7, 7, 7}));
  fs::create_directories(dir / "linked");
  fs::create_directories(dir / "hard");
  // The same file by its own folder, by a path through another folder and,
  // where the system makes links (some Windows set-ups make none), through a
  // linked folder, a symbolic link and a hard link.
  std::vector<std::string> folders = {dir.path(), dir / "splits/../"};
  std::error_code ec;
  fs::create_directory_symlink(dir.path(), dir / "folder-link", ec);
  if (!ec) folders.push_back(dir / "folder-link/");
  fs::create_symlink(like, dir / "linked/cars.dat", ec);
  if (!ec) folders.push_back(dir / "linked/");
  fs::create_hard_link(like, dir / "hard/cars.dat", ec);
  if (!ec) folders.push_back(dir / "hard/");
  for (const std::string& folder : folders) {
    SCOPED_TRACE(folder);
    PackRequest request;
    request.splits = splits;
    request.like = like;
    request.out_folder = folder;
    EXPECT_EQ(PackContainer(request).message(),
              folder + "cars.dat - the template container itself would be replaced; write the packed container "
                       "into another folder");
    EXPECT_EQ(ReadFile(like), AsText(container));
  }
  // The bare name in the current folder, when the template lies there.
  const fs::path here = fs::current_path();
  fs::current_path(dir.path());
  PackRequest request;
  request.splits = "splits";
  request.like = "cars.dat";
  EXPECT_EQ(PackContainer(request).message(),
            "cars.dat - the template container itself would be replaced; write the packed container into another "
            "folder");
  fs::current_path(here);
  EXPECT_EQ(ReadFile(like), AsText(container));
  EXPECT_FALSE(fs::exists(FileTransaction::TemporaryName(like)));
}

TEST_F(PackTest, AChangedPieceOverTheTableIsRefused) {
  SplitTemplate(Layout(4, {{0, 30}, {24, 6}}, 30));
  SetPiece(2, B({1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(Pack().message(),
            packed + " - piece 1 shares bytes with the table of pieces in the template, so no piece can change");
  EXPECT_FALSE(fs::exists(packed));
}

TEST_F(PackTest, AFailedWriteLeavesTheOldContainerAndTheTemplate) {
  const Bytes container = testing::Container({B({1, 2, 3}), B({4, 5})});
  SplitTemplate(container);
  SetPiece(1, B({7, 7, 7, 7, 7}));
  WriteFile(packed, std::string("an older pack"));
  const auto before = Listing(out);

  struct Case {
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
    // The new file is the full device.
    FullDiskOps full;
    EXPECT_EQ(Pack(&full).message(), packed + " - File Write Error");
    EXPECT_EQ(Listing(out), before);
  }
  EXPECT_EQ(ReadFile(like), AsText(container));

  ASSERT_TRUE(Pack().ok());
  EXPECT_EQ(PiecesOf(ReadFile(packed)), (std::vector<Bytes>{B({7, 7, 7, 7, 7}), B({4, 5})}));
}

// The template's bytes are read again as the new container is written: a
// template that comes short there (here in the bytes behind its last piece,
// which nothing reads before) fails the pack with its read error and leaves
// the older pack as it was.
TEST_F(PackTest, ATemplateThatComesShortWhileWrittenFailsWithItsReadError) {
  const Bytes container = Layout(4, {{24, 4}, {28, 4}}, 40);
  SplitTemplate(container);
  WriteFile(packed, std::string("an older pack"));
  const auto before = Listing(out);
  const struct Case {
    const char* name;
    Bytes piece1;
  } cases[] = {
      {"nothing changed", Bytes(container.begin() + 24, container.begin() + 28)},
      {"piece 1 grown", B({1, 2, 3, 4, 5})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetPiece(1, c.piece1);
    {
      testing::MemoryInputFiles files;
      ASSERT_TRUE(files.Shorten(like, 36));
      EXPECT_EQ(Pack().message(), like + " - File Read Error");
    }
    EXPECT_EQ(Listing(out), before);
    EXPECT_EQ(ReadFile(like), AsText(container));
  }
}

}  // namespace
}  // namespace kestrin

// Every action on every prefix of a well-formed source: each either succeeds
// or fails with a message about the source, and none reads outside the data
// (the sanitizer build checks that part).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "extract/dev_text.h"
#include "extract/splitter.h"
#include "extract/string_database.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

namespace kestrin {
namespace {

namespace fs = std::filesystem;
using testing::B;
using testing::Bytes;
using testing::Container;
using testing::DevPiece;
using testing::DevRecord;
using testing::TempDir;
using testing::Wsdb;
using testing::WsdbRecord;
using testing::WsdbString;

using ActionFn = std::function<Status(const std::string& path, const std::string& out, ByteBuffer* data)>;

void SweepPrefixes(const char* name, const Bytes& whole, const ActionFn& action) {
  TempDir dir;
  const std::string path = dir / "source.dat";
  const std::string out = dir / "out/";
  fs::create_directories(out);
  for (size_t size = 0; size <= whole.size(); ++size) {
    testing::WriteFile(path, Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)));
    ByteBuffer data;
    Status status = action(path, out, &data);
    if (size == whole.size()) {
      EXPECT_TRUE(status.ok()) << name << ": the whole file: " << status.message();
    } else if (!status.ok()) {
      EXPECT_EQ(status.kind(), Status::Kind::kMessage) << name << " at " << size;
      EXPECT_EQ(status.message().rfind(path + " - ", 0), 0u) << name << " at " << size << ": " << status.message();
    }
  }
}

TEST(TruncationTest, SplitOfEveryPrefix) {
  const Bytes file = Container({B({1, 2, 3}), {}, B({4, 5, 6, 7, 8, 9, 10, 11})});
  SweepPrefixes("split", file, [](const std::string& path, const std::string& out, ByteBuffer* data) {
    return SplitContainer(
        path, out, [](int, int32_t* r) { *r = 3; return Status::Ok(); }, data);
  });
}

TEST(TruncationTest, DevTextsOfEveryPrefix) {
  const Bytes first = DevPiece(3, {DevRecord("Alpha"), DevRecord(""), DevRecord(std::string("Be\0ta", 5))});
  const Bytes file = Container({first, DevPiece(1, {DevRecord("Gamma")}), DevPiece(0, {})});
  SweepPrefixes("devtext", file, [](const std::string& path, const std::string& out, ByteBuffer* data) {
    return ExtractDevTexts(path, out, data);
  });
}

TEST(TruncationTest, StringListOfEveryPrefix) {
  // The end offset lies far behind the data, so that every cut lands inside
  // the records to be read.
  const Bytes file = testing::WsdbWithEnd(
      100000, {WsdbString("Alpha"), WsdbRecord(0, {}), WsdbRecord(-1, {}, false), WsdbRecord(2, {0x3042, 0x000D})});
  SweepPrefixes("strings", file, [](const std::string& path, const std::string& out, ByteBuffer* data) {
    std::string list_path;
    LineList lines;
    return ExtractStringDatabase(path, out, data, &list_path, &lines);
  });
}

}  // namespace
}  // namespace kestrin

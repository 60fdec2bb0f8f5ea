/*
 * Drives a Catalogue through Create, Write, Flush, Close and destruction in a temporary folder,
 * and compares the resulting INI file byte for byte with the text expected. Sections, and the keys
 * inside them, must stand in the order of their first write, with CR LF line ends. One test
 * repeats this with pseudo-random writes against a simple in-memory model. The others cover
 * failures: kMessage when the file can't be created, kException when a write is refused. Contents
 * are read back after Create, Flush, Close or destruction, since a successful Write alone may
 * still sit in the buffer.
 */
#include "construct/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

namespace kestrin {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Ends with name7 holding 100, 7, 3: neither numeric nor alphabetical order, so sorting keys
// anywhere in the writer would fail here. The late write of key 3 arrives after name31 was started
// and must still land above it.
TEST(CatalogueTest, SectionsAndKeysStandInOrderOfFirstWrite) {
  TempDir dir;
  const std::string path = dir / "R.ini";
  Catalogue catalogue;
  ASSERT_TRUE(catalogue.Create(path).ok());
  struct Write {
    const char* section;
    const char* key;
    const char* value;
  };
  const Write writes[] = {
      {"name1", "0", "Normal Brake Kit"},
      {"name1", "1", "Sports Brake Kit"},
      {"name7", "100", "XY20"},
      {"name7", "7", "L4"},
      {"name7", "100", "XY20"},  // the same value again: nothing changes
      {"name31", "5", ""},       // an empty value is an entry all the same
      {"name7", "3", "late"},    // a new key of an earlier section joins that section
      {"NAME1", "1", "Kit B"},   // names compare without regard to case; replaced in place
      {"name31", "2", "Beta"},
  };
  for (const Write& w : writes) ASSERT_TRUE(catalogue.Write(w.section, w.key, w.value).ok()) << w.key;
  ASSERT_TRUE(catalogue.Close().ok());
  // The section written as NAME1 keeps its first spelling, name1, and its key 1 keeps its place
  // while the value changes from Sports Brake Kit to Kit B.
  EXPECT_EQ(ReadFile(path),
            "[name1]\r\n0=Normal Brake Kit\r\n1=Kit B\r\n"
            "[name7]\r\n100=XY20\r\n7=L4\r\n3=late\r\n"
            "[name31]\r\n5=\r\n2=Beta\r\n");
}

// Random writes against a plain model of the INI content: after every few
// writes the file must read exactly as the model renders it.
TEST(CatalogueTest, MatchesAModelOverRandomWrites) {
  TempDir dir;
  const std::string path = dir / "R.ini";
  Catalogue catalogue;
  ASSERT_TRUE(catalogue.Create(path).ok());
  const char* const sections[] = {"name1", "NAME7", "name31", "x"};
  // The values include cases a careless writer would alter: an equals sign inside the value,
  // blanks at both ends, bytes above 0x7F and a text of 300 characters.
  const std::string values[] = {"", "Alpha", "a=b", "  blanks  ", "\xE9t\xE9", std::string(300, 'L'), "Beta"};
  // Nested vectors rather than maps, because the model has to keep the order of first write, which
  // a map would lose.
  std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> model;
  auto lower = [](std::string text) {
    // The cast to unsigned char is needed where char is signed: passing a negative value to
    // std::tolower is undefined.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    // A linear congruential generator that wraps at 32 bits. The shift drops the lowest bits,
    // which repeat with short periods, and the fixed starting value makes a failing step
    // repeatable.
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  for (int step = 1; step <= 400; ++step) {
    std::string section = sections[next(4)];
    if (next(2) == 0) section = lower(section);
    std::string key = (next(3) == 0 ? "K" : "k") + std::to_string(next(40));
    const std::string& value = values[next(7)];
    ASSERT_TRUE(catalogue.Write(section, key, value).ok()) << step;

    // Lookup ignores case, but a found section keeps the spelling it was first stored with; keys
    // below are handled the same way.
    auto found = std::find_if(model.begin(), model.end(), [&](const auto& s) { return lower(s.first) == lower(section); });
    if (found == model.end()) {
      model.push_back({section, {}});
      found = model.end() - 1;
    }
    auto entry = std::find_if(found->second.begin(), found->second.end(),
                              [&](const auto& e) { return lower(e.first) == lower(key); });
    if (entry == found->second.end()) {
      found->second.push_back({key, value});
    } else {
      entry->second = value;
    }
    // Compares at steps 37, 74 and so on up to 370, and once more at step 400, so that several
    // writes gather between two flushes.
    if (step % 37 == 0 || step == 400) {
      ASSERT_TRUE(catalogue.Flush().ok());
      std::string expected;
      for (const auto& s : model) {
        expected += "[" + s.first + "]\r\n";
        for (const auto& e : s.second) expected += e.first + "=" + e.second + "\r\n";
      }
      ASSERT_EQ(ReadFile(path), expected) << step;
    }
  }
}

// The new key belongs to name1, which is not the last section, so it can't simply be appended. The
// file now holds 14 bytes instead of the 28 flushed before and lacks name2, and the write must
// fail instead of building on that content.
TEST(CatalogueTest, AFileChangedBehindItsBackIsNotRewritten) {
  TempDir dir;
  const std::string path = dir / "R.ini";
  Catalogue catalogue;
  ASSERT_TRUE(catalogue.Create(path).ok());
  ASSERT_TRUE(catalogue.Write("name1", "0", "A").ok());
  ASSERT_TRUE(catalogue.Write("name2", "0", "B").ok());
  ASSERT_TRUE(catalogue.Flush().ok());
  WriteFile(path, std::string("[name1]\r\n0=Z\r\n"));
  EXPECT_EQ(catalogue.Write("name1", "1", "C").message(), "Unable to write to " + path);
}

TEST(CatalogueTest, CreateEmptiesAnEarlierFile) {
  TempDir dir;
  const std::string path = dir / "R.ini";
  WriteFile(path, std::string("[name7]\r\n1=old\r\n"));
  Catalogue catalogue;
  ASSERT_TRUE(catalogue.Create(path).ok());
  // Emptied by Create itself, before anything is written.
  EXPECT_EQ(ReadFile(path), "");
  ASSERT_TRUE(catalogue.Write("name2", "0", "new").ok());
  ASSERT_TRUE(catalogue.Close().ok());
  EXPECT_EQ(ReadFile(path), "[name2]\r\n0=new\r\n");
}

TEST(CatalogueTest, WritesReachTheFileOnFlushAndWhenDestroyed) {
  TempDir dir;
  const std::string path = dir / "R.ini";
  {
    Catalogue catalogue;
    ASSERT_TRUE(catalogue.Create(path).ok());
    ASSERT_TRUE(catalogue.Write("name1", "0", "A").ok());
    ASSERT_TRUE(catalogue.Flush().ok());
    EXPECT_EQ(ReadFile(path), "[name1]\r\n0=A\r\n");
    // A rewrite keeps the file complete as well.
    ASSERT_TRUE(catalogue.Write("name1", "0", "B").ok());
    // This entry is neither flushed nor closed, so only the destructor at the end of the scope can
    // bring it to the file.
    ASSERT_TRUE(catalogue.Write("name2", "0", "C").ok());
    // No Close: a stopped run still leaves its entries behind.
  }
  EXPECT_EQ(ReadFile(path), "[name1]\r\n0=B\r\n[name2]\r\n0=C\r\n");
}

TEST(CatalogueTest, AFolderCannotBeCreated) {
  TempDir dir;
  std::filesystem::create_directory(dir / "R.ini");
  Catalogue catalogue;
  Status status = catalogue.Create(dir / "R.ini");
  EXPECT_EQ(status.kind(), Status::Kind::kMessage);
  // The slash binds tighter than the plus, so the path is joined first and the ending is then
  // appended to it.
  EXPECT_EQ(status.message(), dir / "R.ini" + " - File Creation Error");
  // Nothing can be written afterwards either.
  EXPECT_EQ(catalogue.Write("name1", "0", "A").message(), "Unable to write to " + (dir / "R.ini"));
}

TEST(CatalogueTest, ARefusedWriteIsReportedWithThePath) {
  TempDir dir;
  const std::string path = dir / "R.ini";
  // A link to the device that refuses every write, where the system has one.
  std::error_code ec;
  if (!std::filesystem::exists("/dev/full", ec)) GTEST_SKIP() << "no /dev/full";
  std::filesystem::create_symlink("/dev/full", path, ec);
  if (ec) GTEST_SKIP() << "no link to /dev/full: " << ec.message();

  // Refused when the buffer is handed on: by Flush, Close or a rewrite.
  for (int how = 0; how < 3; ++how) {
    Catalogue catalogue;
    ASSERT_TRUE(catalogue.Create(path).ok());
    ASSERT_TRUE(catalogue.Write("name1", "0", "A").ok());
    // Create and the first Write succeed because the text is still buffered; the device refuses it
    // when one of these three calls passes it on. Each round needs a new Catalogue, as the
    // previous one stays failed.
    Status status = how == 0   ? catalogue.Flush()
                    : how == 1 ? catalogue.Close()
                               : catalogue.Write("name1", "0", "changed");
    EXPECT_EQ(status.kind(), Status::Kind::kException) << how;
    EXPECT_EQ(status.message(), "Unable to write to " + path) << how;
    // The catalogue stays failed.
    EXPECT_FALSE(catalogue.Write("name1", "1", "B").ok()) << how;
  }
}

TEST(CatalogueTest, AWriteAfterCloseIsRefused) {
  TempDir dir;
  Catalogue catalogue;
  ASSERT_TRUE(catalogue.Create(dir / "R.ini").ok());
  ASSERT_TRUE(catalogue.Close().ok());
  // Closing twice is allowed and reports success, unlike a Write after Close.
  EXPECT_TRUE(catalogue.Close().ok());
  EXPECT_EQ(catalogue.Write("name1", "0", "A").kind(), Status::Kind::kException);
}

}  // namespace
}  // namespace kestrin

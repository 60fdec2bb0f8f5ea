#include "construct/catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace kestrin {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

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
  EXPECT_EQ(ReadFile(path),
            "[name1]\r\n0=Normal Brake Kit\r\n1=Kit B\r\n"
            "[name7]\r\n100=XY20\r\n7=L4\r\n3=late\r\n"
            "[name31]\r\n5=\r\n2=Beta\r\n");
}

TEST(CatalogueTest, CreateEmptiesAnEarlierFile) {
  TempDir dir;
  const std::string path = dir / "R.ini";
  WriteFile(path, std::string("[name7]\r\n1=old\r\n"));
  Catalogue catalogue;
  ASSERT_TRUE(catalogue.Create(path).ok());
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
  EXPECT_EQ(status.message(), dir / "R.ini" + " - File Creation Error");
  // Nothing can be written afterwards either.
  EXPECT_EQ(catalogue.Write("name1", "0", "A").message(), "Unable to write to " + (dir / "R.ini"));
}

TEST(CatalogueTest, ARefusedWriteIsReportedWithThePath) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  TempDir dir;
  const std::string path = dir / "R.ini";
  std::filesystem::create_symlink("/dev/full", path);

  // Refused when the buffer is handed on: by Flush, Close or a rewrite.
  for (int how = 0; how < 3; ++how) {
    Catalogue catalogue;
    ASSERT_TRUE(catalogue.Create(path).ok());
    ASSERT_TRUE(catalogue.Write("name1", "0", "A").ok());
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
  EXPECT_TRUE(catalogue.Close().ok());
  EXPECT_EQ(catalogue.Write("name1", "0", "A").kind(), Status::Kind::kException);
}

}  // namespace
}  // namespace kestrin

#include "platform/mapped_file.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/file_bytes.h"
#include "support/temp_dir.h"

namespace kestrin {
namespace {

using testing::TempDir;

// A file's bytes, mapped or read, are the file's: of one byte, of a page and
// one, of several megabytes; an empty file loads as no bytes.
TEST(MappedFileTest, LoadedBytesAreTheFiles) {
  TempDir dir;
  for (size_t size : {size_t{0}, size_t{1}, size_t{4097}, size_t{5} << 20}) {
    testing::Bytes bytes(size);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + (i >> 12));
    testing::WriteFile(dir / "f", bytes);
    FileBytes file;
    ASSERT_TRUE(file.Load(dir / "f").ok()) << size;
    const ByteReader data = file.reader();
    ASSERT_EQ(data.size(), bytes.size());
    bool same = true;
    for (size_t i = 0; i < bytes.size(); i += 511) same = same && data.U8(i) == bytes[i];
    EXPECT_TRUE(same) << size;
    file.Release();
    EXPECT_EQ(file.reader().size(), 0u);
  }
}

}  // namespace
}  // namespace kestrin

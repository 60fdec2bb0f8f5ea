#include "platform/mapped_file.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/file_bytes.h"
#include "support/temp_dir.h"

namespace kestrin {
namespace {

using testing::TempDir;

// Pages let go of come back from the file when they are read again: a
// forgetting reader may look back, at a cost, but never sees other bytes.
TEST(MappedFileTest, ForgottenBytesReadTheSameAgain) {
  TempDir dir;
  testing::Bytes bytes(size_t{5} << 20);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + (i >> 12));
  testing::WriteFile(dir / "f", bytes);
  for (auto reading : {MappedFile::Reading::kWhole, MappedFile::Reading::kInPassing}) {
    FileBytes file;
    ASSERT_TRUE(file.Load(dir / "f", reading).ok());
    const ByteReader data = file.reader();
    ASSERT_EQ(data.size(), bytes.size());
    // Forgotten in steps, odd ends and beyond the end included.
    for (size_t end : {size_t{1}, size_t{3} << 20, (size_t{3} << 20) + 4097, bytes.size() + 9}) {
      file.Forget(end);
      bool same = true;
      for (size_t i = 0; i < bytes.size(); i += 511) same = same && data.U8(i) == bytes[i];
      EXPECT_TRUE(same) << "after forgetting up to " << end;
    }
    file.Release();
    file.Forget(100);  // nothing held: nothing to do
  }
}

}  // namespace
}  // namespace kestrin

// A buffer filled again and again keeps its block: the bytes behind the
// data must still read as zeros after a smaller fill, and a larger fill
// must have all its room.
#include "platform/byte_buffer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kestrin {
namespace {

TEST(ByteBufferTest, EveryFillHasItsRoomAndAZeroTail) {
  ByteBuffer buffer;
  for (size_t size : {size_t{300}, size_t{10}, size_t{0}, size_t{4000}, size_t{299}}) {
    SCOPED_TRACE(size);
    ASSERT_TRUE(buffer.Allocate(size));
    ASSERT_EQ(buffer.size(), size);
    ASSERT_EQ(buffer.reader().size(), size);
    for (size_t i = 0; i < ByteBuffer::kTail; ++i) ASSERT_EQ(buffer.data()[size + i], 0) << "tail byte " << i;
    // Every byte of the room is there to be written (the sanitizers see a
    // write past the block), and the next fill starts from these.
    std::memset(buffer.data(), 0xEE, size + ByteBuffer::kTail);
  }
  buffer.Release();
  EXPECT_TRUE(buffer.empty());
  EXPECT_EQ(buffer.size(), 0u);
  EXPECT_FALSE(buffer.Allocate(SIZE_MAX));
  EXPECT_TRUE(buffer.empty());
}

}  // namespace
}  // namespace kestrin

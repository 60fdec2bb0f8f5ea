// Fuzzes the container split with its row dumps.
//
// Input: a signed 32-bit row length (little-endian), then the container
// file. Every run either succeeds, with piece files and dumps of exactly the
// sizes the table gives, or fails with a message that names a file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "extract/splitter.h"
#include "fuzz_support.h"
#include "platform/byte_buffer.h"

namespace {

using kestrin::fuzz::Expect;

uint32_t U32At(const uint8_t* data, size_t off) {
  return static_cast<uint32_t>(data[off]) | (static_cast<uint32_t>(data[off + 1]) << 8) |
         (static_cast<uint32_t>(data[off + 2]) << 16) | (static_cast<uint32_t>(data[off + 3]) << 24);
}

// Bytes of the dump of a piece of length bytes at row_length words per line.
uint64_t DumpSize(uint64_t length, int32_t row_length) {
  const uint64_t words = (length + 1) / 2;
  if (words == 0) return 0;
  const uint64_t per_line = row_length < 1 ? 1 : static_cast<uint64_t>(row_length);
  const uint64_t lines = (words + per_line - 1) / per_line;
  return words * 4 + (words - lines) + 2 * lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kestrin::fuzz::InputCutter input(data, size);
  const int32_t row_length = input.I32();
  const uint8_t* file = input.rest();
  const size_t file_size = input.rest_size();

  const std::string& folder = kestrin::fuzz::ScratchFolder();
  const std::string source = kestrin::fuzz::WriteScratchFile("container.dat", file, file_size);
  kestrin::ByteBuffer buffer;
  int count = -1;
  kestrin::Status status = kestrin::SplitContainer(
      source, folder,
      [row_length](int, int32_t* length) {
        *length = row_length;
        return kestrin::Status::Ok();
      },
      &buffer, &count);

  if (!status.ok()) {
    Expect(status.kind() == kestrin::Status::Kind::kMessage, "a failure is a message");
    Expect(status.message().rfind(folder, 0) == 0, "the message names a file: " + status.message());
    return 0;
  }
  for (int i = 1; i <= count; ++i) {
    const size_t entry = size_t{8} * static_cast<size_t>(i);
    Expect(entry + 8 <= file_size, "a piece whose table entry lies past the end succeeded");
    const uint64_t offset = U32At(file, entry);
    const uint64_t length = U32At(file, entry + 4);
    Expect(offset + length <= file_size, "a piece that runs past the end succeeded");
    char name[32];
    std::snprintf(name, sizeof name, "%02d", i);
    Expect(kestrin::fuzz::FileSize(folder + name + ".d") == static_cast<int64_t>(length),
           std::string("piece file of the wrong size: ") + name);
    Expect(kestrin::fuzz::FileSize(folder + name + ".txt") == static_cast<int64_t>(DumpSize(length, row_length)),
           std::string("dump of the wrong size: ") + name);
  }
  return 0;
}

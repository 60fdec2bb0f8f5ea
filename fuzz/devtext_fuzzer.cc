// Fuzzes the dev text listing.
//
// Input: the text container file. Every run either succeeds, with piece
// files of the sizes the table gives and a listing beside each, or fails with
// a message that names a file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "extract/dev_text.h"
#include "fuzz_support.h"
#include "platform/byte_buffer.h"

using kestrin::fuzz::Expect;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = kestrin::fuzz::ScratchFolder();
  const std::string source = kestrin::fuzz::WriteScratchFile("dev.dat", data, size);
  kestrin::ByteBuffer buffer;
  int count = -1;
  kestrin::Status status = kestrin::ExtractDevTexts(source, folder, &buffer, &count);

  if (!status.ok()) {
    Expect(status.kind() == kestrin::Status::Kind::kMessage, "a failure is a message");
    Expect(status.message().rfind(folder, 0) == 0, "the message names a file: " + status.message());
    return 0;
  }
  for (int i = 1; i <= count; ++i) {
    const size_t entry = size_t{8} * static_cast<size_t>(i);
    Expect(entry + 8 <= size, "a piece whose table entry lies past the end succeeded");
    const uint64_t length = static_cast<uint64_t>(data[entry + 4]) | (static_cast<uint64_t>(data[entry + 5]) << 8) |
                            (static_cast<uint64_t>(data[entry + 6]) << 16) |
                            (static_cast<uint64_t>(data[entry + 7]) << 24);
    char name[32];
    std::snprintf(name, sizeof name, "%02d", i);
    Expect(kestrin::fuzz::FileSize(folder + name + ".d") == static_cast<int64_t>(length),
           std::string("piece file of the wrong size: ") + name);
    Expect(kestrin::fuzz::FileSize(folder + name + ".txt") >= 0, std::string("listing missing: ") + name);
  }
  return 0;
}

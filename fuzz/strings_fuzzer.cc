// Fuzzes the string database extraction.
//
// Input: the WSDB file. Every run either succeeds, leaving a list of one
// line per record (at least the one at byte 10) loaded back line by line, or fails with a message that names a file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "extract/string_database.h"
#include "fuzz_support.h"
#include "platform/byte_buffer.h"
#include "platform/line_list.h"

using kestrin::fuzz::Expect;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = kestrin::fuzz::ScratchFolder();
  const std::string source = kestrin::fuzz::WriteScratchFile("strings.dat", data, size);
  kestrin::ByteBuffer buffer;
  std::string list_path;
  kestrin::LineList lines;
  kestrin::Status status = kestrin::ExtractStringDatabase(source, folder, &buffer, &list_path, &lines);

  if (!status.ok()) {
    Expect(status.kind() == kestrin::Status::Kind::kMessage, "a failure is a message");
    Expect(status.message().rfind(folder, 0) == 0, "the message names a file: " + status.message());
    return 0;
  }
  Expect(list_path == folder + "strings.dat.txt", "the list is named after the database");
  // The record at byte 10 is always read when the file holds one.
  Expect((lines.count() >= 1) == (size > 10), "a list of one line at least, when there is a record");
  // Every record is one line: no text may break a line of its own.
  const int64_t list_size = kestrin::fuzz::FileSize(list_path);
  uint64_t total = 0;
  for (const std::string& line : lines.lines()) total += line.size() + 2;
  Expect(static_cast<int64_t>(total) == list_size, "a text broke a line of the list");
  return 0;
}

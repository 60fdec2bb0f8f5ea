/*
 * Loads a source file whole into the caller's buffer and accepts it only when its leading bytes
 * pass the type test handed in.
 */
#include "extract/source_file.h"

#include <cstring>

#include "platform/input_file.h"

namespace kestrin {

bool IsGtdtl(const ByteReader& data) { return HasGtdtlHeader(data); }

bool HasGtdtlHeader(const ByteReader& data) {
  // The size test comes first, so memcmp never reads past a shorter file.
  return data.size() >= 6 && std::memcmp(data.data(), "GTDTl\0", 6) == 0;
}

bool IsWsdb(const ByteReader& data) {
  return data.size() >= 8 && std::memcmp(data.data() + 4, "WSDB", 4) == 0;
}

Status LoadSourceFile(const std::string& path, TypeTest test, ByteBuffer* data) {
  ReadResult result = ReadWholeFile(path, data);
  if (result != ReadResult::kOk) return ReadFailureStatus(result, path);
  if (!test(data->reader())) return Status::Message(path + kUnknownFileType);
  return Status::Ok();
}

}  // namespace kestrin

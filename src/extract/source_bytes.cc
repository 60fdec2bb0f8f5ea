#include "extract/source_bytes.h"

#include <cstring>

#include "platform/same_file.h"

namespace kestrin {

Status SourceBytes::Load(const std::string& path, TypeTest test) {
  map_.Unmap();
  own_.Release();
  bytes_ = ByteReader();
  mapped_ = false;
  path_ = path;
  ByteBuffer* buffer = kept_ ? kept_ : &own_;
  if (kept_ || !map_.Map(path)) {
    // Read whole: for a caller that keeps the bytes, or a file that can't
    // be mapped here (empty, no regular file, a system without mappings).
    Status status = LoadSourceFile(path, test, buffer);
    if (status.ok()) bytes_ = buffer->reader();
    return status;
  }
  if (!test(map_.reader())) {
    map_.Unmap();
    return Status::Message(path + kUnknownFileType);
  }
  bytes_ = map_.reader();
  mapped_ = true;
  return Status::Ok();
}

Status SourceBytes::BeforeOverwriting(const std::string& path) {
  if (!mapped_ || !SameFile(path, path_)) return Status::Ok();
  const ByteReader mapped = map_.reader();
  if (!own_.Allocate(mapped.size())) return Status::OutOfMemory();
  std::memcpy(own_.data(), mapped.data(), mapped.size());
  map_.Unmap();
  mapped_ = false;
  bytes_ = own_.reader();
  return Status::Ok();
}

}  // namespace kestrin

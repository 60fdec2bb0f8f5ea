/*
 * Loads a file by mapping or reading it and keeps one view of the bytes, whichever member holds
 * them.
 */
#include "platform/file_bytes.h"

#include "platform/input_file.h"

namespace kestrin {

Status FileBytes::Load(const std::string& path) {
  Release();
  if (map_.Map(path)) {
    bytes_ = map_.reader();
    return Status::Ok();
  }
  const ReadResult read = ReadWholeFile(path, &data_);
  if (read != ReadResult::kOk) {
    // A failed read leaves no bytes held.
    data_.Release();
    return ReadFailureStatus(read, path);
  }
  bytes_ = data_.reader();
  return Status::Ok();
}

void FileBytes::Release() {
  map_.Unmap();
  data_.Release();
  bytes_ = ByteReader();
}

}  // namespace kestrin

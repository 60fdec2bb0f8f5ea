/*
 * Opens a container in two reads, header then table, and serves later reads of its bytes from the
 * open file.
 */
#include "extract/container_file.h"

#include <algorithm>

#include "extract/source_file.h"

namespace kestrin {

Status ContainerFile::Open(const std::string& path) {
  path_ = path;
  head_.Release();
  // Stays 0 until the table is read, so a failed Open() leaves no pieces to go through.
  count_ = 0;
  const ReadResult opened = file_.Open(path);
  if (opened != ReadResult::kOk) return ReadFailureStatus(opened, path);
  // The header first, for the count; then the table behind it.
  Status status = Read(0, std::min(file_.size(), size_t{8}), &head_);
  if (!status.ok()) return status;
  if (!HasGtdtlHeader(head_.reader())) return Status::Message(path + kUnknownFileType);
  const int count = ContainerEntryCount(head_.reader());
  // Read again from offset 0, so entry offsets hold in head_ as in the file: 3 pieces take 32
  // bytes.
  status = Read(0, std::min(file_.size(), size_t{8} * (static_cast<size_t>(count) + 1)), &head_);
  if (status.ok()) count_ = count;
  return status;
}

Status ContainerFile::Read(size_t at, size_t n, uint8_t* to) {
  if (!file_.ReadAt(at, n, to)) return Status::Message(path_ + kFileReadError);
  return Status::Ok();
}

Status ContainerFile::Read(size_t at, size_t n, ByteBuffer* buffer) {
  if (!buffer->Allocate(n)) return Status::OutOfMemory();
  return Read(at, n, buffer->data());
}

}  // namespace kestrin

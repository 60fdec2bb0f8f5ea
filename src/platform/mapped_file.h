// A file's bytes mapped into memory read-only, where the system allows it:
// nothing is copied, and the pages come in as they are read, so comparing
// two large files costs about what reading them once does. Where a file
// can't be mapped (missing, empty, not a regular file, a system without
// mappings) the caller reads it whole instead, with that read's messages.
// One implementation per system (mapped_file_posix.cc, mapped_file_win32.cc).
#ifndef KESTRIN_PLATFORM_MAPPED_FILE_H
#define KESTRIN_PLATFORM_MAPPED_FILE_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/byte_reader.h"

namespace kestrin {

class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile() { Unmap(); }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // A mapping has all of the file's pages read in at once, so a file larger
  // than this (a sparse file of a terabyte, say) is not mapped: the caller's
  // whole read fails at once for want of memory rather than reading for hours.
  static constexpr uint64_t kMaxSize = uint64_t{1} << 30;

  // Maps the file at path (a mapping held before is released first). False
  // when it can't be mapped; nothing is held then.
  bool Map(const std::string& path);
  void Unmap();

  // The file's bytes; empty when nothing is mapped.
  ByteReader reader() const { return ByteReader(data_, size_); }

 private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace kestrin

#endif  // KESTRIN_PLATFORM_MAPPED_FILE_H

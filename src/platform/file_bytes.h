// A whole file's bytes for reading: mapped where the system can map it (no
// copy), otherwise read into a buffer, with the messages of that read.
#ifndef KESTRIN_PLATFORM_FILE_BYTES_H
#define KESTRIN_PLATFORM_FILE_BYTES_H

#include <string>

#include "platform/byte_buffer.h"
#include "platform/byte_reader.h"
#include "platform/mapped_file.h"
#include "platform/result.h"

namespace kestrin {

class FileBytes {
 public:
  // Maps or reads the file at path; on failure the status is
  // ReadFailureStatus's (open, seek, read failures, memory).
  Status Load(const std::string& path);
  // Lets go of the bytes (the file may then be replaced, also on systems
  // that refuse to replace a mapped file).
  void Release();

  ByteReader reader() const { return bytes_; }

 private:
  MappedFile map_;
  ByteBuffer data_;
  ByteReader bytes_;
};

}  // namespace kestrin

#endif  // KESTRIN_PLATFORM_FILE_BYTES_H

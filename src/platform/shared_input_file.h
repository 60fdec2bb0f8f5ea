// SharedInputFile: a file whose bytes several threads read at offsets of
// their choice, each read a seek and a read under one lock. Reading copies
// the bytes into the caller's buffer: no mapping, so a file that another
// program shortens meanwhile makes a read fail instead of the process, and
// the pages read are not mapped into the process one fault at a time.
//
// The file's size is taken when it is opened; a read of bytes the file no
// longer has fails.
#ifndef KESTRIN_PLATFORM_SHARED_INPUT_FILE_H
#define KESTRIN_PLATFORM_SHARED_INPUT_FILE_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/input_file.h"

namespace kestrin {

class SharedInputFile {
 public:
  SharedInputFile() = default;
  ~SharedInputFile() { Close(); }
  SharedInputFile(const SharedInputFile&) = delete;
  SharedInputFile& operator=(const SharedInputFile&) = delete;

  // Opens the regular file at path (a file held before is closed first).
  // Failures as ReadWholeFile's steps before its read (open, size).
  ReadResult Open(const std::string& path);
  void Close();

  size_t size() const { return size_; }

  // Reads the n bytes at offset at into to; false when they lie past the
  // size or the read fails or comes short. Safe to call from several
  // threads at once.
  bool ReadAt(size_t at, size_t n, uint8_t* to);

 private:
  std::mutex mutex_;
  std::FILE* file_ = nullptr;
  size_t size_ = 0;
  size_t position_ = 0;  // where the stream's next read begins
};

}  // namespace kestrin

#endif  // KESTRIN_PLATFORM_SHARED_INPUT_FILE_H

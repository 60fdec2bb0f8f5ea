// OutputFile: a buffered output file that reports every failure.
//
// Create() makes the file anew (replacing one of the same name). Write() hands
// bytes to the buffer; a write the system refuses, at once or when the buffer
// is flushed, makes Write() or Close() return false. Close() flushes and
// closes and says whether everything written reached the file; Sync() before
// it says whether the bytes reached the disk. Nothing is
// ever reported as written that wasn't.
#ifndef KESTRIN_PLATFORM_OUTPUT_FILE_H
#define KESTRIN_PLATFORM_OUTPUT_FILE_H

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace kestrin {

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();  // closes without reporting; call Close() to learn the outcome
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool Create(const std::string& path);
  // Writes to the program's standard output instead of a file; Close()
  // flushes it and leaves it open.
  bool OpenStandardOutput();
  bool Write(const void* data, size_t size);
  bool Write(std::string_view text) { return Write(text.data(), text.size()); }
  // For writers of many short texts: room for n bytes (n at most
  // kRoomLimit) at the end of the buffer, flushed first when too full, to
  // be filled in place and handed over with Advance(k) for the first k <= n
  // of them. nullptr when the file is not open or has failed (Write would
  // return false) or when no memory for the buffer could be had.
  static constexpr size_t kRoomLimit = size_t{64} << 10;
  char* Room(size_t n) {
    if (n <= kRoomLimit && n <= kBufferSize - used_ && buffer_ && !failed_ && file_) return buffer_.get() + used_;
    return MakeRoom(n);
  }
  void Advance(size_t k) { used_ += k; }
  bool failed() const { return failed_; }
  bool Flush();
  // Flush(), then asks the system to put the file's bytes on the disk.
  bool Sync();
  bool Close();
  bool is_open() const { return file_ != nullptr; }

 private:
  // Large enough that the system call per flush costs nothing worth naming,
  // small enough that a construct run's three open outputs stay cheap.
  static constexpr size_t kBufferSize = size_t{256} << 10;

  bool FlushBuffer();
  char* MakeRoom(size_t n);

  std::FILE* file_ = nullptr;
  bool standard_output_ = false;
  // Left uninitialised: only the bytes written are ever touched, so a small
  // file costs no more than its size.
  std::unique_ptr<char[]> buffer_;
  size_t used_ = 0;
  bool failed_ = false;
};

}  // namespace kestrin

#endif  // KESTRIN_PLATFORM_OUTPUT_FILE_H

// OutputFile: a buffered output file that reports every failure.
//
// Create() makes the file anew (replacing one of the same name). Write() hands
// bytes to the buffer; a write the system refuses, at once or when the buffer
// is flushed, makes Write() or Close() return false. Close() flushes and
// closes and says whether everything written reached the file; Sync() before
// it says whether the bytes reached the disk. Nothing is
// ever reported as written that wasn't.
//
// Texts can also be made in the buffer itself, with the rules of every
// in-place writer here (BlockWriter's too):
//
//   char* p = out.Room(n);     at least n bytes free at p, never nullptr
//   p = WriteSomething(p);     at most n of them written
//   out.Advance(p);            the bytes up to p are handed over
//
// Room() never fails: a write the system refused is remembered (the bytes
// are then dropped, as the file lost them anyway) and ok() turns false,
// which callers check once per line; memory for the room that can't be had
// throws std::bad_alloc.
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
  // Appends to a text the caller owns instead of a file (a report made
  // before it is known where it goes); Close() hands over the last bytes.
  void OpenText(std::string* text);
  bool Write(const void* data, size_t size);
  bool Write(std::string_view text) { return Write(text.data(), text.size()); }
  // Room for n bytes at the end of the buffer (flushed first when too
  // full; a buffer too small for n is made larger), and the hand-over of
  // the bytes written into it up to end. See above.
  char* Room(size_t n) { return buffer_ && n <= buffer_size_ - used_ ? buffer_.get() + used_ : MakeRoom(n); }
  void Advance(char* end) { used_ = static_cast<size_t>(end - buffer_.get()); }
  bool ok() const { return !failed_; }
  bool Flush();
  // Flush(), then asks the system to put the file's bytes on the disk.
  bool Sync();
  bool Close();
  bool is_open() const { return file_ != nullptr || text_ != nullptr; }

 private:
  // Large enough that the system call per flush costs nothing worth naming,
  // small enough that a construct run's three open outputs stay cheap.
  static constexpr size_t kBufferSize = size_t{256} << 10;

  // Has the buffer allocated when it isn't (false when it can't be had).
  bool HaveBuffer();
  bool FlushBuffer();
  char* MakeRoom(size_t n);

  std::FILE* file_ = nullptr;
  std::string* text_ = nullptr;
  bool standard_output_ = false;
  // Left uninitialised: only the bytes written are ever touched, so a small
  // file costs no more than its size.
  std::unique_ptr<char[]> buffer_;
  size_t buffer_size_ = 0;  // 0 while there is no buffer
  size_t used_ = 0;
  bool failed_ = false;
};

}  // namespace kestrin

#endif  // KESTRIN_PLATFORM_OUTPUT_FILE_H

// FileWindow: a file read through one reused buffer, a window onto its bytes.
// The bytes a reader asks for are read into the window when they are not in
// it already, starting where they start and reaching as far as the window
// and the file allow, so a reader that walks through the file from front to
// back reads every byte once, in reads of the window's size, and the run
// holds no more than one window of it, however large the file.
//
// The file's size is taken when it is opened: a file that shrinks meanwhile
// makes the read of its lost bytes fail, and bytes added later are never seen.
#ifndef KESTRIN_PLATFORM_FILE_WINDOW_H
#define KESTRIN_PLATFORM_FILE_WINDOW_H

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/byte_reader.h"
#include "platform/input_file.h"

namespace kestrin {

class FileWindow {
 public:
  FileWindow() = default;
  ~FileWindow() { Close(); }
  FileWindow(const FileWindow&) = delete;
  FileWindow& operator=(const FileWindow&) = delete;

  // Opens the regular file at path for a window of capacity bytes (a
  // window held before is closed first). Failures as ReadWholeFile's steps
  // before its read (open, size); kNoMemory when the window can't be had.
  ReadResult Open(const std::string& path, size_t capacity);
  void Close();

  size_t size() const { return size_; }
  bool Has(size_t at, size_t n) const { return at <= size_ && n <= size_ - at; }

  // The file's bytes from at on: *bytes gets a reader whose offset 0 is the
  // file's offset at, holding at least the n bytes there (which the file must
  // have: Has(at, n)) and as many behind them as the window holds. The window
  // grows for an n larger than it. False when the read fails or comes short,
  // or no memory for a larger window can be had (no_memory() then says so).
  bool Show(size_t at, size_t n, ByteReader* bytes) {
    if (at >= start_ && at - start_ <= filled_ && n <= filled_ - (at - start_)) {
      *bytes = ByteReader(window_.get() + (at - start_), filled_ - (at - start_));
      return true;
    }
    return Fill(at, n, bytes);
  }
  bool no_memory() const { return no_memory_; }

 private:
  bool Fill(size_t at, size_t n, ByteReader* bytes);

  std::FILE* file_ = nullptr;
  size_t size_ = 0;
  size_t position_ = 0;  // where the file's next read begins
  std::unique_ptr<uint8_t[]> window_;
  size_t capacity_ = 0;
  size_t start_ = 0;   // the file offset of the window's first byte
  size_t filled_ = 0;  // how many bytes the window holds
  bool no_memory_ = false;
};

}  // namespace kestrin

#endif  // KESTRIN_PLATFORM_FILE_WINDOW_H

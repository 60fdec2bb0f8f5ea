#include "platform/file_window.h"

#include <new>

namespace kestrin {

ReadResult FileWindow::Open(const std::string& path, size_t capacity) {
  Close();
  std::FILE* file = nullptr;
  size_t size = 0;
  const ReadResult open = OpenInputFile(path, &file, &size);
  if (open != ReadResult::kOk) return open;
  // The window needs no more room than the file has.
  if (capacity > size) capacity = size;
  if (capacity > capacity_ || !window_) {
    window_.reset(new (std::nothrow) uint8_t[capacity > 0 ? capacity : 1]);
    capacity_ = window_ ? capacity : 0;
  }
  if (!window_) {
    std::fclose(file);
    return ReadResult::kNoMemory;
  }
  // Reads go straight into the window, not through the stream's buffer.
  std::setvbuf(file, nullptr, _IONBF, 0);
  file_ = file;
  size_ = size;
  return ReadResult::kOk;
}

void FileWindow::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  size_ = 0;
  position_ = 0;
  start_ = 0;
  filled_ = 0;
  no_memory_ = false;
}

bool FileWindow::Fill(size_t at, size_t n, ByteReader* bytes) {
  if (!file_ || !Has(at, n)) return false;
  if (n > capacity_) {
    std::unique_ptr<uint8_t[]> larger(new (std::nothrow) uint8_t[n]);
    if (!larger) {
      no_memory_ = true;
      return false;
    }
    window_ = std::move(larger);
    capacity_ = n;
  }
  filled_ = 0;
  start_ = at;
  // A file of at most SIZE_MAX bytes that std::ftell measured: its offsets
  // fit a long.
  if (at != position_) {
    position_ = static_cast<size_t>(-1);  // unknown until the seek succeeds
    if (std::fseek(file_, static_cast<long>(at), SEEK_SET) != 0) return false;
  }
  const size_t want = size_ - at < capacity_ ? size_ - at : capacity_;
  const size_t got = std::fread(window_.get(), 1, want, file_);
  // After a short read the stream's place is unknown: the next read seeks.
  position_ = got == want ? at + got : static_cast<size_t>(-1);
  if (got != want) return false;
  filled_ = want;
  *bytes = ByteReader(window_.get(), filled_);
  return true;
}

}  // namespace kestrin

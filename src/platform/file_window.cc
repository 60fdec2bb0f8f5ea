#include "platform/file_window.h"

#include <cstring>
#include <new>
#include <utility>

namespace kestrin {

ReadResult FileWindow::Open(const std::string& path, size_t capacity, bool read_ahead) {
  Close();
  const ReadResult open = file_.Open(path);
  if (open != ReadResult::kOk) return open;
  const size_t size = file_.size();
  // The window needs no more room than the file has.
  if (capacity > size) capacity = size;
  if (capacity == 0) capacity = 1;
  // A file that one window holds has nothing to read ahead; the bytes of
  // the old window that a fill starts with (at most all of it) go in front
  // of those read ahead.
  const bool ahead = read_ahead && size > capacity;
  reserve_ = ahead ? capacity : 0;
  const size_t buffer = reserve_ + capacity;
  if (buffer > window_size_ || !window_) {
    window_.reset(new (std::nothrow) uint8_t[buffer]);
    window_size_ = window_ ? buffer : 0;
  }
  if (!window_) {
    file_.Close();
    return ReadResult::kNoMemory;
  }
  // Without memory for the second buffer the window reads as it would
  // without it.
  if (ahead && buffer > spare_size_) {
    spare_.reset(new (std::nothrow) uint8_t[buffer]);
    spare_size_ = spare_ ? buffer : 0;
  }
  capacity_ = capacity;
  base_ = window_.get();
  open_ = true;
  return ReadResult::kOk;
}

void FileWindow::Close() {
  WaitForAhead();
  pending_ = false;
  if (reader_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    reader_.join();
    stop_ = false;
  }
  file_.Close();
  open_ = false;
  base_ = window_.get();
  start_ = 0;
  filled_ = 0;
  no_memory_ = false;
}

void FileWindow::WaitForAhead() {
  if (!pending_) return;
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return ahead_ == Ahead::kDone; });
  ahead_ = Ahead::kNone;
}

void FileWindow::AheadLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stop_ || ahead_ == Ahead::kAsked; });
    if (stop_) return;
    const size_t at = ahead_at_;
    const size_t want = ahead_want_;
    lock.unlock();
    const bool ok = file_.ReadAt(at, want, spare_.get() + reserve_);
    lock.lock();
    ahead_ok_ = ok;
    ahead_ = Ahead::kDone;
    changed_.notify_all();
  }
}

void FileWindow::ReadAhead() {
  const size_t at = start_ + filled_;
  if (!spare_ || at >= size()) return;
  const size_t want = size() - at < capacity_ ? size() - at : capacity_;
  if (reserve_ + want > spare_size_) return;
  if (!reader_.joinable()) {
    try {
      reader_ = std::thread(&FileWindow::AheadLoop, this);
    } catch (...) {
      // No thread to be had: no reading ahead either.
      spare_.reset();
      spare_size_ = 0;
      return;
    }
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ahead_at_ = at;
    ahead_want_ = want;
    ahead_ = Ahead::kAsked;
  }
  pending_ = true;
  changed_.notify_all();
}

bool FileWindow::TakeAhead(size_t at, size_t n) {
  if (!pending_) return false;
  WaitForAhead();
  pending_ = false;
  const size_t ahead_end = ahead_at_ + ahead_want_;
  if (!ahead_ok_ || at > ahead_end || n > ahead_end - at) return false;
  uint8_t* read = spare_.get() + reserve_;
  if (at >= ahead_at_) {
    base_ = read + (at - ahead_at_);
  } else {
    // The request starts in the old window, which ends where the bytes read
    // ahead begin: its bytes from at on go in front of them.
    const size_t front = ahead_at_ - at;
    if (front > reserve_ || at < start_ || start_ + filled_ != ahead_at_) return false;
    std::memcpy(read - front, base_ + (at - start_), front);
    base_ = read - front;
  }
  std::swap(window_, spare_);
  std::swap(window_size_, spare_size_);
  start_ = at;
  filled_ = ahead_end - at;
  return true;
}

bool FileWindow::Fill(size_t at, size_t n, ByteReader* bytes) {
  if (!open_ || !Has(at, n)) return false;
  if (TakeAhead(at, n)) {
    *bytes = ByteReader(base_, filled_);
    ReadAhead();
    return true;
  }
  // The window grows for a request larger than it; the buffer it reads
  // into may be the smaller one of the two after reading ahead.
  const size_t capacity = n > capacity_ ? n : capacity_;
  const size_t want = size() - at < capacity ? size() - at : capacity;
  // Bytes from at on that the window holds already are kept: moved to the
  // front, so that only the rest is read from the file.
  const size_t kept = at >= start_ && at - start_ < filled_ ? filled_ - (at - start_) : 0;
  const uint8_t* keep = kept > 0 ? base_ + (at - start_) : nullptr;
  if (want > window_size_) {
    std::unique_ptr<uint8_t[]> larger(new (std::nothrow) uint8_t[want]);
    if (!larger) {
      no_memory_ = true;
      return false;
    }
    if (kept > 0) std::memcpy(larger.get(), keep, kept);
    window_ = std::move(larger);
    window_size_ = want;
  } else if (kept > 0) {
    std::memmove(window_.get(), keep, kept);
  }
  capacity_ = capacity;
  filled_ = 0;
  start_ = at;
  base_ = window_.get();
  if (!file_.ReadAt(at + kept, want - kept, window_.get() + kept)) return false;
  filled_ = want;
  *bytes = ByteReader(base_, filled_);
  ReadAhead();
  return true;
}

}  // namespace kestrin

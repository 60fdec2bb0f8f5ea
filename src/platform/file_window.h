// FileWindow: a file read through one reused buffer, a window onto its bytes.
// The bytes a reader asks for are read into the window when they are not in
// it already, starting where they start and reaching as far as the window
// and the file allow, so a reader that walks through the file from front to
// back reads every byte once, in reads of the window's size, and the run
// holds no more than one window of it, however large the file.
//
// The file's size is taken when it is opened: a file that shrinks meanwhile
// makes the read of its lost bytes fail, and bytes added later are never seen.
//
// Reading ahead: once a window is filled, a thread of the window's own reads
// the window's size of bytes behind it into a second buffer while the caller
// works on the first, so that reading the file and working on it overlap.
// The next fill that asks for bytes in what was read ahead takes that buffer
// (with the few bytes of the old window that its request starts with copied
// in front); any other fill, or a read ahead that failed or came short, reads
// as without it, so the bytes shown and the failures are the same. A Show
// makes every reader given before it invalid (the thread then writes into
// the buffer they point into); one reader at a time is all the actions use.
#ifndef KESTRIN_PLATFORM_FILE_WINDOW_H
#define KESTRIN_PLATFORM_FILE_WINDOW_H

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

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
  // window held before is closed first), reading ahead when read_ahead
  // says so. Failures as InputFile::Open's; kNoMemory when the window
  // can't be had.
  ReadResult Open(const std::string& path, size_t capacity, bool read_ahead = true);
  void Close();

  size_t size() const { return file_.size(); }
  bool Has(size_t at, size_t n) const { return file_.Has(at, n); }

  // The file's bytes from at on: *bytes gets a reader whose offset 0 is the
  // file's offset at, holding at least the n bytes there (which the file must
  // have: Has(at, n)) and as many behind them as the window holds. The window
  // grows for an n larger than it. False when the read fails or comes short,
  // or no memory for a larger window can be had (no_memory() then says so).
  bool Show(size_t at, size_t n, ByteReader* bytes) {
    if (at >= start_ && at - start_ <= filled_ && n <= filled_ - (at - start_)) {
      *bytes = ByteReader(base_ + (at - start_), filled_ - (at - start_));
      return true;
    }
    return Fill(at, n, bytes);
  }
  bool no_memory() const { return no_memory_; }

 private:
  bool Fill(size_t at, size_t n, ByteReader* bytes);
  // Takes the bytes read ahead as the window when they hold the n at at
  // (with the old window's bytes from at on in front of them).
  bool TakeAhead(size_t at, size_t n);
  // Starts reading the bytes behind the window, when the file has more.
  void ReadAhead();
  // Waits until no read ahead is under way.
  void WaitForAhead();
  void AheadLoop();

  InputFile file_;
  bool open_ = false;
  std::unique_ptr<uint8_t[]> window_;
  size_t window_size_ = 0;  // bytes of window_
  size_t capacity_ = 0;     // bytes a fill reads at most
  const uint8_t* base_ = nullptr;  // the window's first byte (in window_)
  size_t start_ = 0;   // the file offset of the window's first byte
  size_t filled_ = 0;  // how many bytes the window holds
  bool no_memory_ = false;

  // Reading ahead into spare_, at offset reserve_ so that up to reserve_
  // bytes of the old window fit in front. The fields below the mutex are
  // shared with the thread; the others are the caller's, and the thread
  // reads file_ only between a request and its end.
  std::unique_ptr<uint8_t[]> spare_;
  size_t spare_size_ = 0;  // bytes of spare_
  size_t reserve_ = 0;
  bool pending_ = false;  // a read ahead was asked for and not yet taken
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable changed_;
  enum class Ahead { kNone, kAsked, kDone } ahead_ = Ahead::kNone;
  bool stop_ = false;
  size_t ahead_at_ = 0;    // the file offset of the bytes read ahead
  size_t ahead_want_ = 0;  // how many
  bool ahead_ok_ = false;  // all of them read
};

}  // namespace kestrin

#endif  // KESTRIN_PLATFORM_FILE_WINDOW_H

#include "platform/output_file.h"

#include <cstring>
#include <new>
#include <utility>

#include "platform/system_files.h"

namespace kestrin {

OutputFile::~OutputFile() {
  if (file_ && standard_output_) {
    FlushBuffer();
    std::fflush(file_);
  } else if (file_) {
    std::fclose(file_);
  }
}

bool OutputFile::Create(const std::string& path) {
  if (is_open()) Close();
  failed_ = false;
  used_ = 0;
  standard_output_ = false;
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) return false;
  // Our own buffer does the batching; the stream passes writes straight on.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  // Without memory for it, every write goes straight to the stream.
  HaveBuffer();
  return true;
}

bool OutputFile::OpenStandardOutput() {
  if (is_open()) Close();
  failed_ = false;
  used_ = 0;
  standard_output_ = true;
  file_ = stdout;
  HaveBuffer();
  return true;
}

void OutputFile::OpenText(std::string* text) {
  if (is_open()) Close();
  failed_ = false;
  used_ = 0;
  standard_output_ = false;
  text_ = text;
  HaveBuffer();
}

bool OutputFile::HaveBuffer() {
  if (!buffer_) {
    buffer_.reset(new (std::nothrow) char[kBufferSize]);
    buffer_size_ = buffer_ ? kBufferSize : 0;
  }
  return buffer_ != nullptr;
}

bool OutputFile::FlushBuffer() {
  const size_t n = used_;
  used_ = 0;
  // Bytes made in place after a failure (or with no file open) are dropped.
  if (!is_open()) failed_ = true;
  if (n == 0 || failed_) return !failed_;
  if (text_) {
    text_->append(buffer_.get(), n);
    return true;
  }
  if (std::fwrite(buffer_.get(), 1, n, file_) != n) failed_ = true;
  return !failed_;
}

bool OutputFile::Write(const void* data, size_t size) {
  if (!is_open() || failed_) return false;
  if (size == 0) return true;  // an empty text may come without any bytes behind it
  if (!buffer_ || size > buffer_size_ - used_) {
    if (!FlushBuffer()) return false;
    if (!buffer_ || size >= buffer_size_) {
      if (text_) {
        text_->append(static_cast<const char*>(data), size);
        return true;
      }
      if (std::fwrite(data, 1, size, file_) != size) failed_ = true;
      return !failed_;
    }
  }
  std::memcpy(buffer_.get() + used_, data, size);
  used_ += size;
  return true;
}

char* OutputFile::MakeRoom(size_t n) {
  if (!HaveBuffer()) throw std::bad_alloc();
  // A refused flush drops the bytes and is reported by failed() and Close().
  if (n > buffer_size_ - used_) FlushBuffer();
  if (n > buffer_size_) {
    // A text longer than the buffer (never in practice: lines are far
    // shorter): the buffer grows for it and stays that size.
    std::unique_ptr<char[]> larger(new char[n]);
    buffer_ = std::move(larger);
    buffer_size_ = n;
  }
  return buffer_.get() + used_;
}

bool OutputFile::Flush() {
  if (!is_open()) return false;
  if (!FlushBuffer()) return false;
  if (text_) return true;
  if (std::fflush(file_) != 0) failed_ = true;
  return !failed_;
}

bool OutputFile::Sync() {
  if (!Flush()) return false;
  if (text_) return true;
  if (!SyncToDisk(file_)) failed_ = true;
  return !failed_;
}

bool OutputFile::Close() {
  if (!is_open()) return false;
  bool ok = FlushBuffer();
  if (text_) {
    text_ = nullptr;
  } else if (standard_output_) {
    // The stream stays open for the rest of the program; an error it met
    // on the way (a full disk behind a redirection) counts all the same.
    if (std::fflush(file_) != 0 || std::ferror(file_)) ok = false;
  } else if (std::fclose(file_) != 0) {
    ok = false;
  }
  standard_output_ = false;
  file_ = nullptr;
  used_ = 0;
  return ok && !failed_;
}

}  // namespace kestrin

#include "platform/shared_input_file.h"

namespace kestrin {

ReadResult SharedInputFile::Open(const std::string& path) {
  Close();
  std::FILE* file = nullptr;
  size_t size = 0;
  // Each read goes to the file: a chunk is never served from bytes an
  // earlier read left in the stream's buffer.
  const ReadResult opened = OpenInputFile(path, &file, &size, true);
  if (opened != ReadResult::kOk) return opened;
  std::lock_guard<std::mutex> lock(mutex_);
  file_ = file;
  size_ = size;
  position_ = 0;
  return ReadResult::kOk;
}

void SharedInputFile::Close() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (file_) std::fclose(file_);
  file_ = nullptr;
  size_ = 0;
  position_ = 0;
}

bool SharedInputFile::ReadAt(size_t at, size_t n, uint8_t* to) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (file_ == nullptr || at > size_ || n > size_ - at) return false;
  if (n == 0) return true;
  return ReadFileAt(file_, &position_, at, n, to);
}

}  // namespace kestrin

// Mapped files on POSIX systems: a private read-only mapping of a regular
// file of at least one byte.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

#include "platform/mapped_file.h"

namespace kestrin {

namespace {
// The whole file is read, so its pages are entered at once rather than one
// fault at a time.
#ifdef MAP_POPULATE
constexpr int kPopulate = MAP_POPULATE;
#else
constexpr int kPopulate = 0;
#endif
}  // namespace

bool MappedFile::Map(const std::string& path) {
  Unmap();
  // Without waiting: a named pipe that no program writes to would hold the
  // open for ever (it is no regular file, and is read the ordinary way).
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  void* block = MAP_FAILED;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
      static_cast<uintmax_t>(info.st_size) <= SIZE_MAX && static_cast<uint64_t>(info.st_size) <= kMaxSize) {
    block = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE | kPopulate, fd, 0);
  }
  close(fd);  // the mapping keeps the file's contents reachable
  if (block == MAP_FAILED) return false;
  data_ = static_cast<const uint8_t*>(block);
  size_ = static_cast<size_t>(info.st_size);
  return true;
}

void MappedFile::Unmap() {
  if (data_ != nullptr) munmap(const_cast<uint8_t*>(data_), size_);
  data_ = nullptr;
  size_ = 0;
}

}  // namespace kestrin

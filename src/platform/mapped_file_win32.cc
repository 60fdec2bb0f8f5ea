// Mapped files on Windows: not used. A 32-bit process has little address
// space to spare for two large views, so files are read whole instead.
#include "platform/mapped_file.h"

namespace kestrin {

bool MappedFile::Map(const std::string&) {
  Unmap();
  return false;
}

void MappedFile::Unmap() {
  data_ = nullptr;
  size_ = 0;
}

}  // namespace kestrin

#include "extract/source_window.h"

#include <filesystem>
#include <system_error>

#include "platform/same_file.h"

namespace kestrin {

Status SourceWindow::Load(const std::string& path, TypeTest test) {
  window_.Close();
  windowed_ = false;
  path_ = path;
  test_ = test;
  std::error_code ec;
  const std::filesystem::path name = std::filesystem::u8path(path);
  const bool windowable = kept_ == nullptr && std::filesystem::is_regular_file(name, ec);
  const uintmax_t size = windowable ? std::filesystem::file_size(name, ec) : 0;
  if (!windowable || ec || size == 0 || size > kMaxWindowed || window_.Open(path, window_size_, read_ahead_) != ReadResult::kOk) {
    // Everything else, failures included, goes the way of a whole load.
    window_.Close();
    return whole_.Load(path, test);
  }
  windowed_ = true;
  // The type tests look at a file's first few bytes; they see at least
  // this many, however small the window.
  constexpr size_t kHead = 64;
  ByteReader head;
  if (!window_.Show(0, size < kHead ? static_cast<size_t>(size) : kHead, &head)) {
    const Status failure = Failure();
    window_.Close();
    windowed_ = false;
    return failure;
  }
  if (!test(head)) {
    window_.Close();
    windowed_ = false;
    return Status::Message(path + kUnknownFileType);
  }
  return Status::Ok();
}

Status SourceWindow::Failure() const {
  if (window_.no_memory()) return Status::OutOfMemory();
  return Status::Message(path_ + kFileReadError);
}

Status SourceWindow::BeforeOverwriting(const std::string& path) {
  if (!windowed_) return whole_.BeforeOverwriting(path);
  if (!SameFile(path, path_)) return Status::Ok();
  // Mapped or read whole, then copied if it is still mapped.
  Status status = whole_.Load(path_, test_);
  if (status.ok()) status = whole_.BeforeOverwriting(path);
  if (!status.ok()) return status;
  window_.Close();
  windowed_ = false;
  return Status::Ok();
}

}  // namespace kestrin

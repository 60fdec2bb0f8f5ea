#include "extract/source_window.h"

#include "platform/same_file.h"

namespace kestrin {

Status SourceWindow::Load(const std::string& path, TypeTest test) {
  window_.Close();
  own_.Release();
  windowed_ = false;
  path_ = path;
  test_ = test;
  if (kept_ != nullptr || window_.Open(path, window_size_, read_ahead_) != ReadResult::kOk ||
      window_.size() == 0 || window_.size() > kMaxWindowed) {
    // Everything else, failures included, goes the way of a whole load.
    window_.Close();
    return LoadSourceFile(path, test, kept_ ? kept_ : &own_);
  }
  windowed_ = true;
  // The type tests look at a file's first few bytes; they see at least
  // this many, however small the window.
  constexpr size_t kHead = 64;
  ByteReader head;
  if (!window_.Show(0, window_.size() < kHead ? window_.size() : kHead, &head)) {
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
  // Bytes read whole stay what they were, whatever becomes of the file.
  if (!windowed_ || !SameFile(path, path_)) return Status::Ok();
  const Status status = LoadSourceFile(path_, test_, &own_);
  if (!status.ok()) return status;
  window_.Close();
  windowed_ = false;
  return Status::Ok();
}

}  // namespace kestrin

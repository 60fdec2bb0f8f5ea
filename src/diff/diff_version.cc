#include "diff/diff_version.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/input_file.h"
#include "platform/paths.h"

namespace kestrin {

namespace {

// The piece number a file name stands for, or 0 when it isn't a piece's
// name as "%02d.d" writes it (no sign, no extra leading zero).
int PieceNumberOf(const std::string& name) {
  const size_t dot = name.size() >= 4 ? name.size() - 2 : 0;
  if (dot < 2 || name.compare(dot, 2, ".d") != 0) return 0;
  if (dot > 9) return 0;  // more digits than an int holds
  long long n = 0;
  for (size_t i = 0; i < dot; ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    n = n * 10 + (name[i] - '0');
  }
  if (n < 1 || PieceFileName(static_cast<int>(n)) != name) return 0;
  return static_cast<int>(n);
}

}  // namespace

Status DiffVersion::Open(const std::string& path) {
  path_ = path;
  numbers_.clear();
  pieces_.clear();
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path native = NativePath(path);
  folder_ = fs::is_directory(native, ec);
  if (folder_) {
    folder_path_ = WithTrailingSeparator(path);
    fs::directory_iterator it(native, ec);
    if (ec) return Status::Message(path + kFileOpenError);
    for (; it != fs::directory_iterator(); it.increment(ec)) {
      if (ec) return Status::Message(path + kFileReadError);
      const int n = PieceNumberOf(PathText(it->path().filename()));
      if (n > 0) numbers_.push_back(n);
    }
    std::sort(numbers_.begin(), numbers_.end());
    return Status::Ok();
  }

  Status status = container_.Open(path);
  if (!status.ok()) return status;
  const int count = container_.count();
  // Every entry is checked before anything is compared, so a damaged
  // container stops the comparison before it has printed anything.
  for (int i = 1; i <= count; ++i) {
    kestrin::Piece piece;
    status = container_.Piece(i, &piece);
    if (!status.ok()) return status;
    pieces_.push_back(piece);
    numbers_.push_back(i);
  }
  return Status::Ok();
}

Status DiffVersion::Piece(int number, ByteReader* bytes) {
  Status status;
  if (!folder_) {
    const kestrin::Piece& piece = pieces_.at(static_cast<size_t>(number - 1));
    status = container_.Read(piece.offset, piece.length, &data_);
  } else {
    status = LoadWholeFile(folder_path_ + PieceFileName(number), &data_);
  }
  if (!status.ok()) data_.Release();
  *bytes = data_.reader();
  return status;
}

}  // namespace kestrin

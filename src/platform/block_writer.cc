#include "platform/block_writer.h"

namespace kestrin {

namespace {
// OutputFile passes a write of at least its buffer's size (256 KiB) straight
// to the system. A block is handed on when a row finds too little room in
// it, so it is that size and room for the longest rows: it then always
// holds enough to go straight on. Kept small, as it adds to the run's
// memory once per output.
constexpr size_t kBlockSize = (size_t{256} + 64) << 10;
// A string gets its text in smaller pieces: it copies them anyway.
constexpr size_t kTextBlockSize = size_t{4} << 10;
}  // namespace

BlockWriter::BlockWriter(OutputFile* file) : file_(file), block_(new char[kBlockSize]), size_(kBlockSize) {
  at_ = block_.get();
  end_ = at_ + size_;
}

BlockWriter::BlockWriter(std::string* text) : text_(text), block_(new char[kTextBlockSize]), size_(kTextBlockSize) {
  at_ = block_.get();
  end_ = at_ + size_;
}

bool BlockWriter::HandOn() {
  const size_t used = static_cast<size_t>(at_ - block_.get());
  at_ = block_.get();
  if (used == 0 || failed_) return !failed_;
  if (text_ != nullptr) {
    text_->append(block_.get(), used);
  } else if (!file_->Write(block_.get(), used)) {
    failed_ = true;
  }
  return !failed_;
}

char* BlockWriter::MakeRoom(size_t n) {
  HandOn();
  if (n > size_) {
    // A text longer than a block (never in practice: rows are far shorter).
    block_.reset();
    at_ = end_ = nullptr;
    size_ = 0;
    block_.reset(new char[n]);
    size_ = n;
  }
  at_ = block_.get();
  end_ = at_ + size_;
  return at_;
}

bool BlockWriter::Finish() { return HandOn(); }

}  // namespace kestrin

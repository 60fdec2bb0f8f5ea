#include "platform/block_writer.h"

#include <algorithm>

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

BlockWriter::BlockWriter(GrowingText* text) : growing_(text), block_(std::move(text->bytes)), size_(text->capacity) {
  if (!block_) size_ = 0;
  at_ = block_.get() + (block_ ? std::min(text->size, size_) : 0);
  end_ = block_.get() + size_;
  text->capacity = 0;
  text->size = 0;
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
  if (growing_ != nullptr) {
    // The block is the text: a larger one takes over what it holds.
    const size_t used = held();
    const size_t size = std::max({size_t{64} << 10, 2 * size_, used + n});
    std::unique_ptr<char[]> larger(new char[size]);
    if (used > 0) std::memcpy(larger.get(), block_.get(), used);
    block_ = std::move(larger);
    size_ = size;
    at_ = block_.get() + used;
    end_ = block_.get() + size_;
    return at_;
  }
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

bool BlockWriter::Finish() {
  if (growing_ != nullptr) {
    if (!block_) return true;  // nothing was written, or handed back already
    growing_->size = held();
    growing_->capacity = size_;
    growing_->bytes = std::move(block_);
    at_ = end_ = nullptr;
    size_ = 0;
    return true;
  }
  return HandOn();
}

}  // namespace kestrin

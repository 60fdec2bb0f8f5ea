// BlockWriter: text written by pointer into one large block, which is handed
// on whole (to an OutputFile, or appended to a string) each time it fills.
// Lines are written in place, without a string of their own, and the file
// gets them in pieces large enough that OutputFile passes them straight to
// the system without copying them into its own buffer.
//
//   char* p = out.Room(n);     at least n bytes free at p
//   p = WriteSomething(p);     at most n of them written
//   out.Advance(p);
//
// Room() never fails: a refused hand-over is remembered (the block's bytes
// are then dropped, as the file lost them anyway) and ok() turns false,
// which callers check once per row; Finish() hands on the rest and says
// whether every byte written reached the target.
#ifndef KESTRIN_PLATFORM_BLOCK_WRITER_H
#define KESTRIN_PLATFORM_BLOCK_WRITER_H

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/output_file.h"

namespace kestrin {

class BlockWriter {
 public:
  // The block is allocated here (std::bad_alloc when it can't be had).
  explicit BlockWriter(OutputFile* file);
  explicit BlockWriter(std::string* text);
  BlockWriter(const BlockWriter&) = delete;
  BlockWriter& operator=(const BlockWriter&) = delete;

  char* Room(size_t n) { return n <= static_cast<size_t>(end_ - at_) ? at_ : MakeRoom(n); }
  void Advance(char* p) { at_ = p; }

  void Append(std::string_view text) {
    char* p = Room(text.size());
    if (!text.empty()) std::memcpy(p, text.data(), text.size());
    at_ = p + text.size();
  }

  bool ok() const { return !failed_; }
  // Hands on what the block holds; false when anything written was lost.
  bool Finish();

 private:
  char* MakeRoom(size_t n);
  bool HandOn();

  OutputFile* file_ = nullptr;
  std::string* text_ = nullptr;
  std::unique_ptr<char[]> block_;
  size_t size_ = 0;
  char* at_ = nullptr;
  char* end_ = nullptr;
  bool failed_ = false;
};

}  // namespace kestrin

#endif  // KESTRIN_PLATFORM_BLOCK_WRITER_H

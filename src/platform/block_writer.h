// BlockWriter: text written by pointer into one large block, which is handed
// on whole (to an OutputFile, or appended to a string) each time it fills.
// Lines are written in place, without a string of their own, and the file
// gets them in pieces large enough that OutputFile passes them straight to
// the system without copying them into its own buffer.
//
// Room(n) and Advance(end) follow the rules of OutputFile's (see
// output_file.h): Room() never fails, a refused hand-over is remembered
// (the block's bytes are then dropped, as the file lost them anyway) and
// ok() turns false, which callers check once per row; Finish() hands on
// the rest and says whether every byte written reached the target.
#ifndef KESTRIN_PLATFORM_BLOCK_WRITER_H
#define KESTRIN_PLATFORM_BLOCK_WRITER_H

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/output_file.h"

namespace kestrin {

// Text kept in memory where it was written: a BlockWriter over it writes
// into its bytes and makes them larger as needed, so the text is never
// copied on its way in. Reused, it keeps its bytes for the next text.
struct GrowingText {
  std::unique_ptr<char[]> bytes;
  size_t capacity = 0;
  size_t size = 0;

  std::string_view view() const { return std::string_view(bytes.get(), size); }
};

class BlockWriter {
 public:
  // The block is allocated here (std::bad_alloc when it can't be had).
  explicit BlockWriter(OutputFile* file);
  explicit BlockWriter(std::string* text);
  // Writes after text's bytes; Finish() hands the bytes back, with their
  // new size, and ends the writing. text holds nothing meanwhile.
  explicit BlockWriter(GrowingText* text);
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
  // Bytes written into the block and not yet handed on (over a GrowingText:
  // its size so far).
  size_t held() const { return static_cast<size_t>(at_ - block_.get()); }
  // Hands on what the block holds; false when anything written was lost.
  bool Finish();

 private:
  char* MakeRoom(size_t n);
  bool HandOn();

  OutputFile* file_ = nullptr;
  std::string* text_ = nullptr;
  GrowingText* growing_ = nullptr;
  std::unique_ptr<char[]> block_;
  size_t size_ = 0;
  char* at_ = nullptr;
  char* end_ = nullptr;
  bool failed_ = false;
};

}  // namespace kestrin

#endif  // KESTRIN_PLATFORM_BLOCK_WRITER_H

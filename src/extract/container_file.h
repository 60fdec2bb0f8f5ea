// ContainerFile: a GTDTl container read piece by piece. Opening it reads the
// header and the table of pieces only; a piece's bytes are read at its
// offset when they are asked for, so an action that goes through the pieces
// one at a time holds one piece at a time, in a buffer it reuses, however
// large the file.
#ifndef KESTRIN_EXTRACT_CONTAINER_FILE_H
#define KESTRIN_EXTRACT_CONTAINER_FILE_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "extract/container.h"
#include "platform/byte_buffer.h"
#include "platform/input_file.h"
#include "platform/result.h"

namespace kestrin {

class ContainerFile {
 public:
  // Opens the file at path and reads its header and table. Failures: path +
  // " - File Open Error", " - File Seek Error", " - File Read Error",
  // " - Unknown File Type"; "Memory allocation Error". The table's entries
  // are checked by Piece(), one at a time.
  Status Open(const std::string& path);

  const std::string& path() const { return path_; }
  size_t size() const { return file_.size(); }
  int count() const { return count_; }
  // The header and the table as far as the file holds them.
  ByteReader head() const { return head_.reader(); }

  // Piece i (from 1), with ContainerPiece's messages.
  Status Piece(int i, kestrin::Piece* piece) const {
    return ContainerPiece(head_.reader(), file_.size(), path_, i, piece);
  }

  // The n bytes at offset at (within size()) into to: path + " - File Read
  // Error" when they can't be read.
  Status Read(size_t at, size_t n, uint8_t* to);
  // The same into buffer, which takes n bytes in the block it holds when it
  // is large enough; "Memory allocation Error" when it can't.
  Status Read(size_t at, size_t n, ByteBuffer* buffer);

 private:
  std::string path_;
  InputFile file_;
  ByteBuffer head_;
  int count_ = 0;
};

}  // namespace kestrin

#endif  // KESTRIN_EXTRACT_CONTAINER_FILE_H

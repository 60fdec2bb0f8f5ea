// One side of a comparison: a GTDTl container, or a folder of pieces NN.d as
// the split action writes them.
#ifndef KESTRIN_DIFF_DIFF_VERSION_H
#define KESTRIN_DIFF_DIFF_VERSION_H

#include <string>
#include <vector>

#include "extract/container.h"
#include "extract/container_file.h"
#include "platform/byte_buffer.h"
#include "platform/byte_reader.h"
#include "platform/result.h"

namespace kestrin {

class DiffVersion {
 public:
  // A folder: its pieces are the files whose names are exactly those the
  // split action gives them ("%02d.d": 01.d ... 99.d, 100.d, ...); they are
  // read one at a time when asked for. Anything else is opened as a
  // container, its table read and checked, with the split action's messages: " - File Open Error" (a
  // missing file or folder), " - Unknown File Type", a table entry or piece
  // that runs past the end of the file.
  Status Open(const std::string& path);

  const std::string& path() const { return path_; }
  // The piece numbers present, ascending.
  const std::vector<int>& numbers() const { return numbers_; }

  // The bytes of piece number (one of numbers()), valid until the next call.
  // A container's piece is read at its offset (the container's path +
  // " - File Read Error" when that fails), a folder's from its file
  // (" - File Open Error" and so on with the file's path).
  Status Piece(int number, ByteReader* bytes);

 private:
  std::string path_;
  bool folder_ = false;
  std::string folder_path_;  // with its trailing separator
  std::vector<int> numbers_;
  ContainerFile container_;
  std::vector<kestrin::Piece> pieces_;  // container: piece i at i - 1
  // The piece last read: a container's read at its offset, a folder's
  // piece file read whole; the block is reused from piece to piece.
  ByteBuffer data_;
};

}  // namespace kestrin

#endif  // KESTRIN_DIFF_DIFF_VERSION_H

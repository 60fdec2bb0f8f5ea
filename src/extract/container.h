// The GTDTl container: a header, a table of pieces, and the pieces.
//
//   offset      width  content (little-endian)
//   0           5      "GTDTl"
//   5           1      0
//   6           2      signed: twice the number of pieces
//   8*i         4      offset of piece i (i = 1 ... count), from the file start
//   8*i + 4     4      length of piece i in bytes
//
// The count is the number at 6 divided by 2, toward zero; 0 or below means no
// pieces. Pieces may lie anywhere in the file; only the table says where.
#ifndef KESTRIN_EXTRACT_CONTAINER_H
#define KESTRIN_EXTRACT_CONTAINER_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/byte_reader.h"
#include "platform/result.h"

namespace kestrin {

struct Piece {
  uint32_t offset = 0;
  uint32_t length = 0;
};

// Number of pieces (0 when the header's number is 0 or below).
int ContainerEntryCount(const ByteReader& file);

// Piece i (from 1) of the container in file. Fails with a message naming
// path and the piece when its table entry or its bytes lie past the end of
// the file.
Status ContainerPiece(const ByteReader& file, const std::string& path, int i, Piece* piece);
// The same from the file's first bytes (head, at least its header and table
// when the file has them) and its size.
Status ContainerPiece(const ByteReader& head, size_t file_size, const std::string& path, int i, Piece* piece);

// Output names of piece i: "%02d.d" and "%02d.txt".
std::string PieceFileName(int i);
std::string PieceTextName(int i);

}  // namespace kestrin

#endif  // KESTRIN_EXTRACT_CONTAINER_H

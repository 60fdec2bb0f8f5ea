/*
 * Reads a container's piece count and table entries, checking each entry against the file's size,
 * and makes the pieces' output names.
 */
#include "extract/container.h"

#include <cstdio>

namespace kestrin {

int ContainerEntryCount(const ByteReader& file) {
  int count = file.I16(6) / 2;
  return count > 0 ? count : 0;
}

Status ContainerPiece(const ByteReader& file, const std::string& path, int i, Piece* piece) {
  return ContainerPiece(file, file.size(), path, i, piece);
}

Status ContainerPiece(const ByteReader& head, size_t file_size, const std::string& path, int i, Piece* piece) {
  const size_t entry = size_t{8} * static_cast<size_t>(i);
  if (!head.Has(entry, 8)) {
    return Status::Message(path + " - the table entry of piece " + std::to_string(i) +
                           " lies past the end of the file");
  }
  piece->offset = head.U32(entry);
  piece->length = head.U32(entry + 4);
  // Subtracting avoids a sum that could wrap in 32 bits, and the first test keeps the difference
  // from going below zero. In a file of 100 bytes, offset 90 with length 20 fails, as 20 is more
  // than 10.
  if (piece->offset > file_size || piece->length > file_size - piece->offset) {
    return Status::Message(path + " - piece " + std::to_string(i) + " (offset " +
                           std::to_string(piece->offset) + ", length " + std::to_string(piece->length) +
                           ") runs past the end of the file");
  }
  return Status::Ok();
}

// Two digits are the least: piece 100 gives 100.d.
std::string PieceFileName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "%02d.d", i);
  return name;
}

std::string PieceTextName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "%02d.txt", i);
  return name;
}

}  // namespace kestrin

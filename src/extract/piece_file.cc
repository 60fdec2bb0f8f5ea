/*
 * Writes out a piece that must already be known to lie within file, as ContainerPiece() checks;
 * its bounds aren't tested here.
 */
#include "extract/piece_file.h"

#include "platform/output_file.h"

namespace kestrin {

Status WritePieceFile(const ByteReader& file, const Piece& piece, int i, const std::string& out_folder) {
  const std::string path = out_folder + PieceFileName(i);
  OutputFile out;
  if (!out.Create(path)) return Status::Message(path + kFileCreationError);
  bool ok = out.Write(file.data() + piece.offset, piece.length);
  // Close() comes first so that it runs after a failed write too.
  if (!out.Close() || !ok) return Status::Message(path + kFileWriteError);
  return Status::Ok();
}

}  // namespace kestrin

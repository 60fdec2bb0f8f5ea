/*
 * Splits a container into one piece file and one hexadecimal dump per entry. The source is loaded
 * whole and its type tested, then the entries are taken in order from 1, both files of one being
 * finished before the next begins. A piece is an offset and length into the loaded bytes, so the
 * buffer has to stay unchanged through the loop.
 */
#include "extract/splitter.h"

#include "extract/container.h"
#include "extract/piece_file.h"
#include "extract/row_dump.h"
#include "extract/source_file.h"
#include "platform/output_file.h"

namespace kestrin {

Status SplitContainer(const std::string& source_path, const std::string& out_folder,
                      const RowLengthLookup& row_lengths, ByteBuffer* data, int* entry_count) {
  // Read whole: the pieces are written from the bytes the file had, even
  // when one of the outputs is the source file itself.
  ByteBuffer own;
  ByteBuffer* source = data ? data : &own;
  Status status = LoadSourceFile(source_path, IsGtdtl, source);
  if (!status.ok()) return status;
  const ByteReader file = source->reader();
  const int count = ContainerEntryCount(file);
  // Set before the loop, so the caller has the count even when a piece fails.
  if (entry_count) *entry_count = count;

  for (int i = 1; i <= count; ++i) {
    int32_t row_length = 0;
    status = row_lengths(i, &row_length);
    if (!status.ok()) return status;

    Piece piece;
    status = ContainerPiece(file, source_path, i, &piece);
    if (!status.ok()) return status;
    const std::string dump_path = out_folder + PieceTextName(i);
    status = WritePieceFile(file, piece, i, out_folder);
    if (!status.ok()) return status;

    OutputFile dump;
    if (!dump.Create(dump_path)) return Status::Message(dump_path + kFileCreationError);
    bool ok = WriteRowDump(file, piece, row_length, &dump);
    // Close() stands first so that it runs even after a failed write.
    if (!dump.Close() || !ok) return Status::Message(dump_path + kFileWriteError);
  }
  return Status::Ok();
}

}  // namespace kestrin

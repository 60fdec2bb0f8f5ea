#include "extract/dev_text.h"

#include "extract/container.h"
#include "extract/piece_file.h"
#include "extract/record_text.h"
#include "extract/source_bytes.h"
#include "platform/output_file.h"

namespace kestrin {

namespace {

// Writes the listing of the piece at offset p. A record that runs past the
// file gives a message naming source_path, the piece and the record.
Status WriteListing(const ByteReader& file, const std::string& source_path, int piece_number, size_t p,
                    const std::string& listing_path) {
  OutputFile listing;
  if (!listing.Create(listing_path)) return Status::Message(listing_path + kFileCreationError);
  const std::string where = source_path + " - piece " + std::to_string(piece_number);
  if (!file.Has(p, 2)) {
    listing.Close();
    return Status::Message(where + ": the record count lies past the end of the file");
  }
  const int count = file.I16(p);
  size_t r = p + 2;
  for (int k = 0; k < count; ++k) {
    if (!file.Has(r, 1) || !file.Has(r, size_t{file.U8(r)} + 2)) {
      listing.Close();
      return Status::Message(where + ": record " + std::to_string(k) + " runs past the end of the file");
    }
    const size_t length = file.U8(r);
    // The line is made in the listing's own buffer: the record number as
    // its two little-endian bytes in hexadecimal ("%02X%02X "), the text,
    // CR LF.
    char* line = listing.Room(5 + length + kTextSlack + 2);
    if (line == nullptr) {
      const bool failed = listing.failed();
      listing.Close();
      return failed ? Status::Message(listing_path + kFileWriteError) : Status::OutOfMemory();
    }
    static const char kHex[] = "0123456789ABCDEF";
    line[0] = kHex[(k >> 4) & 15];
    line[1] = kHex[k & 15];
    line[2] = kHex[(k >> 12) & 15];
    line[3] = kHex[(k >> 8) & 15];
    line[4] = ' ';
    const size_t shown = CopyZeroEndedText(file, r + 1, length, line + 5);
    line[5 + shown] = '\r';
    line[6 + shown] = '\n';
    listing.Advance(7 + shown);
    r += length + 2;
  }
  if (!listing.Close()) return Status::Message(listing_path + kFileWriteError);
  return Status::Ok();
}

}  // namespace

Status ExtractDevTexts(const std::string& source_path, const std::string& out_folder, ByteBuffer* data,
                       int* entry_count) {
  SourceBytes source(data);
  Status status = source.Load(source_path, IsGtdtl);
  if (!status.ok()) return status;
  const int count = ContainerEntryCount(source.reader());
  if (entry_count) *entry_count = count;

  for (int i = 1; i <= count; ++i) {
    Piece piece;
    status = ContainerPiece(source.reader(), source_path, i, &piece);
    if (!status.ok()) return status;
    const std::string listing_path = out_folder + PieceTextName(i);
    status = source.BeforeOverwriting(out_folder + PieceFileName(i));
    if (status.ok()) status = source.BeforeOverwriting(listing_path);
    if (!status.ok()) return status;
    status = WritePieceFile(source.reader(), piece, i, out_folder);
    if (!status.ok()) return status;
    status = WriteListing(source.reader(), source_path, i, piece.offset, listing_path);
    if (!status.ok()) return status;
  }
  return Status::Ok();
}

}  // namespace kestrin

#include "extract/dev_text.h"

#include <cstring>

#include "extract/container.h"
#include "extract/piece_file.h"
#include "extract/source_file.h"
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
  std::string line;
  for (int k = 0; k < count; ++k) {
    if (!file.Has(r, 1) || !file.Has(r, size_t{file.U8(r)} + 2)) {
      listing.Close();
      return Status::Message(where + ": record " + std::to_string(k) + " runs past the end of the file");
    }
    const size_t length = file.U8(r);
    const char* text = reinterpret_cast<const char*>(file.data() + r + 1);
    const void* zero = std::memchr(text, 0, length);
    const size_t shown = zero ? static_cast<size_t>(static_cast<const char*>(zero) - text) : length;
    // The record number as its two little-endian bytes in hexadecimal
    // ("%02X%02X "), then the text.
    static const char kHex[] = "0123456789ABCDEF";
    const char number[5] = {kHex[(k >> 4) & 15], kHex[k & 15], kHex[(k >> 12) & 15], kHex[(k >> 8) & 15], ' '};
    line.assign(number, sizeof number);
    line.append(text, shown);
    line.append("\r\n");
    if (!listing.Write(line)) {
      listing.Close();
      return Status::Message(listing_path + kFileWriteError);
    }
    r += length + 2;
  }
  if (!listing.Close()) return Status::Message(listing_path + kFileWriteError);
  return Status::Ok();
}

}  // namespace

Status ExtractDevTexts(const std::string& source_path, const std::string& out_folder, ByteBuffer* data,
                       int* entry_count) {
  Status status = LoadSourceFile(source_path, IsGtdtl, data);
  if (!status.ok()) return status;
  const ByteReader file = data->reader();
  const int count = ContainerEntryCount(file);
  if (entry_count) *entry_count = count;

  for (int i = 1; i <= count; ++i) {
    Piece piece;
    status = ContainerPiece(file, source_path, i, &piece);
    if (!status.ok()) return status;
    status = WritePieceFile(file, piece, i, out_folder);
    if (!status.ok()) return status;
    status = WriteListing(file, source_path, i, piece.offset, out_folder + PieceTextName(i));
    if (!status.ok()) return status;
  }
  return Status::Ok();
}

}  // namespace kestrin

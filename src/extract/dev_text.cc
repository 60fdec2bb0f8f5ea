#include "extract/dev_text.h"

#include <algorithm>
#include <new>

#include "extract/container.h"
#include "extract/record_text.h"
#include "extract/source_window.h"
#include "platform/output_file.h"

namespace kestrin {

namespace {

// Writes the piece's bytes to out_folder + "%02d.d" of i, one window of them
// at a time. A piece that the window holds is asked for whole, so that its
// listing finds it there still.
Status WritePiece(SourceWindow& source, const Piece& piece, int i, const std::string& out_folder, size_t window) {
  const std::string path = out_folder + PieceFileName(i);
  OutputFile out;
  if (!out.Create(path)) return Status::Message(path + kFileCreationError);
  bool ok = true;
  size_t done = 0;
  if (piece.length <= window && source.Has(piece.offset, piece.length)) {
    ByteReader whole;
    if (!source.Show(piece.offset, piece.length, &whole)) {
      out.Close();
      return source.Failure();
    }
  }
  while (done < piece.length) {
    ByteReader bytes;
    if (!source.Show(size_t{piece.offset} + done, 1, &bytes)) {
      out.Close();
      return source.Failure();
    }
    const size_t n = std::min(bytes.size(), size_t{piece.length} - done);
    ok = out.Write(bytes.data(), n) && ok;
    done += n;
  }
  if (!out.Close() || !ok) return Status::Message(path + kFileWriteError);
  return Status::Ok();
}

// Writes the listing of the piece at offset p. A record that runs past the
// file gives a message naming source_path, the piece and the record.
Status WriteListingLines(SourceWindow& source, const std::string& source_path, int piece_number, size_t p,
                         const std::string& listing_path) {
  OutputFile listing;
  if (!listing.Create(listing_path)) return Status::Message(listing_path + kFileCreationError);
  const std::string where = source_path + " - piece " + std::to_string(piece_number);
  if (!source.Has(p, 2)) {
    listing.Close();
    return Status::Message(where + ": the record count lies past the end of the file");
  }
  auto read_failure = [&] {
    listing.Close();
    return source.Failure();
  };
  ByteReader bytes;  // the file's bytes from the record being read on
  if (!source.Show(p, 2, &bytes)) return read_failure();
  const int count = bytes.I16(0);
  size_t r = p + 2;
  for (int k = 0; k < count; ++k) {
    if (!source.Has(r, 1)) {
      listing.Close();
      return Status::Message(where + ": record " + std::to_string(k) + " runs past the end of the file");
    }
    if (!source.Show(r, 1, &bytes)) return read_failure();
    const size_t length = bytes.U8(0);
    if (!source.Has(r, length + 2)) {
      listing.Close();
      return Status::Message(where + ": record " + std::to_string(k) + " runs past the end of the file");
    }
    if (!bytes.Has(0, length + 1) && !source.Show(r, length + 1, &bytes)) return read_failure();
    // The line is made in the listing's own buffer: the record number as
    // its two little-endian bytes in hexadecimal ("%02X%02X "), the text,
    // CR LF.
    char* line = listing.Room(5 + length + kTextSlack + 2);
    static const char kHex[] = "0123456789ABCDEF";
    line[0] = kHex[(k >> 4) & 15];
    line[1] = kHex[k & 15];
    line[2] = kHex[(k >> 12) & 15];
    line[3] = kHex[(k >> 8) & 15];
    line[4] = ' ';
    const size_t shown = CopyZeroEndedText(bytes, 1, length, line + 5);
    line[5 + shown] = '\r';
    line[6 + shown] = '\n';
    listing.Advance(line + 7 + shown);
    if (!listing.ok()) {
      listing.Close();
      return Status::Message(listing_path + kFileWriteError);
    }
    r += length + 2;
  }
  if (!listing.Close()) return Status::Message(listing_path + kFileWriteError);
  return Status::Ok();
}

// Without memory for the listing's buffer the listing ends with "Memory
// allocation Error"; the file closes as the stack unwinds.
Status WriteListing(SourceWindow& source, const std::string& source_path, int piece_number, size_t p,
                    const std::string& listing_path) {
  try {
    return WriteListingLines(source, source_path, piece_number, p, listing_path);
  } catch (const std::bad_alloc&) {
    return Status::OutOfMemory();
  }
}

}  // namespace

Status ExtractDevTexts(const std::string& source_path, const std::string& out_folder, ByteBuffer* data,
                       int* entry_count, const WindowedRun& run) {
  SourceWindow source(data, run);
  Status status = source.Load(source_path, IsGtdtl);
  if (!status.ok()) return status;
  // The header and the table of pieces, which the file's first bytes hold.
  ByteReader head;
  if (!source.Show(0, std::min(source.size(), size_t{8}), &head)) return source.Failure();
  const int count = ContainerEntryCount(head);
  if (entry_count) *entry_count = count;
  const size_t table = std::min(source.size(), size_t{8} * (static_cast<size_t>(count) + 1));
  ByteBuffer table_copy;
  if (!table_copy.Allocate(table)) return Status::OutOfMemory();
  if (!source.Show(0, table, &head)) return source.Failure();
  std::copy(head.data(), head.data() + table, table_copy.data());

  for (int i = 1; i <= count; ++i) {
    Piece piece;
    status = ContainerPiece(table_copy.reader(), source.size(), source_path, i, &piece);
    if (!status.ok()) return status;
    const std::string listing_path = out_folder + PieceTextName(i);
    status = source.BeforeOverwriting(out_folder + PieceFileName(i));
    if (status.ok()) status = source.BeforeOverwriting(listing_path);
    if (!status.ok()) return status;
    status = WritePiece(source, piece, i, out_folder, run.window);
    if (!status.ok()) return status;
    status = WriteListing(source, source_path, i, piece.offset, listing_path);
    if (!status.ok()) return status;
  }
  return Status::Ok();
}

}  // namespace kestrin

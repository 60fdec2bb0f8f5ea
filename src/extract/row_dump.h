// The hexadecimal row dump of a piece.
//
// One line per row, CR LF after every line. A word is two bytes of the piece
// in file order, each as two upper-case hexadecimal digits run together (the
// bytes 34 12 give 3412). A line holds up to row_length words, one blank
// between them; a row length below 2 gives one word per line. Rows follow
// each other without gaps, and the last line may be shorter. A piece of odd
// length ends in a word made of its last byte and the byte behind it in the
// file (zero when the piece ends the file).
#ifndef KESTRIN_EXTRACT_ROW_DUMP_H
#define KESTRIN_EXTRACT_ROW_DUMP_H

#include <cstdint>
#include <string>

#include "extract/container.h"
#include "platform/byte_reader.h"
#include "platform/output_file.h"

namespace kestrin {

// Writes the dump of piece (which must lie inside file) to out. False when a
// write fails.
bool WriteRowDump(const ByteReader& file, const Piece& piece, int32_t row_length, OutputFile* out);

}  // namespace kestrin

#endif  // KESTRIN_EXTRACT_ROW_DUMP_H

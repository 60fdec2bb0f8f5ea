// Writing one piece of a container unchanged to its file NN.d.
#ifndef KESTRIN_EXTRACT_PIECE_FILE_H
#define KESTRIN_EXTRACT_PIECE_FILE_H

#include <string>

#include "extract/container.h"
#include "platform/byte_reader.h"
#include "platform/result.h"

namespace kestrin {

// Creates out_folder + "%02d.d" of i and writes the piece's bytes. Failures:
// that path + " - File Creation Error" or " - File Write Error".
Status WritePieceFile(const ByteReader& file, const Piece& piece, int i, const std::string& out_folder);

}  // namespace kestrin

#endif  // KESTRIN_EXTRACT_PIECE_FILE_H

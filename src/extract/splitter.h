// Container splitting: every piece of a GTDTl container to its own file
// NN.d, and beside it the hexadecimal row dump NN.txt.
#ifndef KESTRIN_EXTRACT_SPLITTER_H
#define KESTRIN_EXTRACT_SPLITTER_H

#include <string>

#include "platform/byte_buffer.h"
#include "platform/result.h"
#include "platform/row_length_lookup.h"

namespace kestrin {

// Reads the container at source_path whole into data, which keeps it (with
// data nullptr: into a buffer of its own, let go at the end), and writes
// piece i's files for i = 1 ... count into out_folder (a folder with its
// trailing separator, or empty). Stops at the first failure; the pieces before stay complete. entry_count, when given,
// receives the number of pieces.
Status SplitContainer(const std::string& source_path, const std::string& out_folder,
                      const RowLengthLookup& row_lengths, ByteBuffer* data, int* entry_count = nullptr);

}  // namespace kestrin

#endif  // KESTRIN_EXTRACT_SPLITTER_H

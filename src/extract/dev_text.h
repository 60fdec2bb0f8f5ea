// Dev text extraction: the pieces of a text-table container (GTDTl format)
// to NN.d, and beside each a listing NN.txt of its texts.
//
// A text piece, from its offset p (little-endian):
//   p        2      signed record count m
//   p + 2    ...    m records back to back
// A record at r:
//   r        1      length L
//   r + 1    L      the text, one byte per character
//   r + 1+L  1      a zero byte
// The next record starts at r + L + 2. The piece's length in the table plays
// no part; the count alone says how many records there are.
//
// Listing line of record k: its number as two little-endian bytes in hex
// ("%02X%02X " of k & 255 and k >> 8), the text up to its first zero byte
// (never more than L bytes), CR LF.
#ifndef KESTRIN_EXTRACT_DEV_TEXT_H
#define KESTRIN_EXTRACT_DEV_TEXT_H

#include <string>

#include "extract/source_window.h"
#include "platform/byte_buffer.h"
#include "platform/result.h"

namespace kestrin {

// The window a container is read through when the caller keeps none of it:
// a piece usually fits whole, so that its listing reads the piece again from
// the window rather than from the file (with 256 KiB windows the run took
// about 10 % more processor time).
// Without reading ahead: reading the next window on a second thread took
// more processor time than it saved here (measured on 64 MiB), as a piece is
// read whole into the window and read from it twice, by the piece file and
// by its listing.
inline constexpr size_t kDevTextWindow = size_t{2} << 20;
inline constexpr WindowedRun kDevTextRun{kDevTextWindow, false};

// Reads the container at source_path whole into data, which keeps it (with
// data nullptr: reads it through a window, see source_window.h), and
// writes each piece and its listing into out_folder. Stops at the first
// failure (a record running past the end of the file is one); pieces before
// stay complete.
Status ExtractDevTexts(const std::string& source_path, const std::string& out_folder, ByteBuffer* data,
                       int* entry_count = nullptr, const WindowedRun& run = kDevTextRun);

}  // namespace kestrin

#endif  // KESTRIN_EXTRACT_DEV_TEXT_H

// String database extraction: a WSDB file to the string list, one string
// per line.
//
// WSDB file (little-endian):
//   0    4   signed end offset E: the records lie below it
//   4    4   "WSDB"
//   8    2   unused
//   10   ... records back to back
// A record at r:
//   r        2    signed count n of 16-bit character units
//   r + 2    2n   the units
//   r + 2+2n 2    one more unit, not read
// The next record starts at r + 2n + 4. The record at 10 is always read;
// reading stops once r is no longer below E, or when the next record would
// start at or past the end of the data.
//
// List line of a record: the low byte of each unit, up to the first zero low
// byte, CR LF. A count of 0 or below gives an empty line. A low byte 0D or 0A
// is written as "?" so that line k of the list stays string k.
#ifndef KESTRIN_EXTRACT_STRING_DATABASE_H
#define KESTRIN_EXTRACT_STRING_DATABASE_H

#include <string>

#include "extract/source_window.h"
#include "platform/byte_buffer.h"
#include "platform/line_list.h"
#include "platform/result.h"

namespace kestrin {

// The list's path for a picked database: out_folder + its name + ".txt".
std::string StringListPath(const std::string& source_path, const std::string& out_folder);

// Writes the string list of the database at source_path to
// StringListPath(). The database is read whole into data, which keeps it;
// with data nullptr it is read through a window instead (see
// source_window.h) and kept by nobody. list_path receives the list's path as soon as it is known;
// line_count, when given, the number of lines written; lines, when given,
// has every line added as it is written (what reading the list back gives).
Status WriteStringList(const std::string& source_path, const std::string& out_folder, ByteBuffer* data,
                       std::string* list_path, size_t* line_count = nullptr, LineList* lines = nullptr,
                       const WindowedRun& run = WindowedRun());

// The whole action: writes the list, then replaces lines with its lines (as
// the window holds them). lines stays as it was when the list can't be
// written. A list with no line is no failure here; the caller decides what
// it means.
Status ExtractStringDatabase(const std::string& source_path, const std::string& out_folder, ByteBuffer* data,
                             std::string* list_path, LineList* lines, const WindowedRun& run = WindowedRun());

// The lines the list of the database at path has, read into lines without
// writing a file (what a comparison of two databases reads). Failures as
// WriteStringList's.
Status ReadStringDatabaseLines(const std::string& path, LineList* lines);

}  // namespace kestrin

#endif  // KESTRIN_EXTRACT_STRING_DATABASE_H

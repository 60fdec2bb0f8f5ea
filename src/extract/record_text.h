// Copying the texts of string records and dev text records into the lines
// of their lists, many bytes at a time where the processor has vector
// instructions, and one by one elsewhere. Both give the same lines.
//
// line must have room for the record's n bytes (or units) + kTextSlack: the
// fast copies store whole blocks and may write up to that far past the text.
// Bytes behind the record are read only where the file has them, and never
// become part of a line.
#ifndef KESTRIN_EXTRACT_RECORD_TEXT_H
#define KESTRIN_EXTRACT_RECORD_TEXT_H

#include <cstddef>

#include "platform/byte_reader.h"

namespace kestrin {

inline constexpr size_t kTextSlack = 128;

// The list line of a string record's n 16-bit units at `at` (which the file
// holds): the low byte of each unit up to the first zero one, 0D and 0A
// written as "?". Returns the line's length.
size_t CopyUnitLowBytes(const ByteReader& file, size_t at, size_t n, char* line);

// The text of a dev text record: the length bytes at `at` (which the file
// holds) up to the first zero byte. Returns the text's length.
size_t CopyZeroEndedText(const ByteReader& file, size_t at, size_t length, char* line);

// The same, one unit or byte at a time, writing nothing past the text.
size_t CopyUnitLowBytesOneByOne(const ByteReader& file, size_t at, size_t n, char* line);
size_t CopyZeroEndedTextOneByOne(const ByteReader& file, size_t at, size_t length, char* line);

}  // namespace kestrin

#endif  // KESTRIN_EXTRACT_RECORD_TEXT_H

// Loading a picked source file whole and checking its type.
#ifndef KESTRIN_EXTRACT_SOURCE_FILE_H
#define KESTRIN_EXTRACT_SOURCE_FILE_H

#include <string>

#include "platform/byte_buffer.h"
#include "platform/result.h"

namespace kestrin {

using TypeTest = bool (*)(const ByteReader& data);

// "GTDTl" followed by a zero byte in the first six bytes.
bool IsGtdtl(const ByteReader& data);
bool HasGtdtlHeader(const ByteReader& data);
// "WSDB" in bytes 4 to 7.
bool IsWsdb(const ByteReader& data);

// Reads the file at path into data (the old content released first) and
// applies the type test. Failures: path + " - File Open Error", " - File Seek
// Error", " - File Read Error" or " - Unknown File Type"; "Memory allocation
// Error" (fatal) when the buffer can't be had.
Status LoadSourceFile(const std::string& path, TypeTest test, ByteBuffer* data);

}  // namespace kestrin

#endif  // KESTRIN_EXTRACT_SOURCE_FILE_H

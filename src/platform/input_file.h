// Reading a file whole, in one read, into a ByteBuffer.
#ifndef KESTRIN_PLATFORM_INPUT_FILE_H
#define KESTRIN_PLATFORM_INPUT_FILE_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/byte_buffer.h"
#include "platform/result.h"

namespace kestrin {

enum class ReadResult {
  kOk,
  kOpenFailed,   // missing, unreadable, or not a regular file
  kSeekFailed,   // the size could not be found
  kNoMemory,     // the buffer could not be allocated
  kReadFailed,   // the read failed or returned fewer bytes than the size
};

// Opens the file at path for reading, positioned at its start, and finds its
// size: the steps of ReadWholeFile before it allocates and reads, with their
// results. The caller closes *file (set only on kOk) with std::fclose.
// Unbuffered: every read goes to the file, none is served from bytes the
// stream read before (which a file shortened meanwhile no longer has).
ReadResult OpenInputFile(const std::string& path, std::FILE** file, size_t* size, bool unbuffered = false);

// Reads the n bytes at offset at of file into to. *position says where the
// stream's next read begins (SIZE_MAX: unknown); the stream seeks only when
// that is not at, and *position follows. False when the seek or the read
// fails or comes short. The file's offsets fit a long (std::ftell measured
// its size).
bool ReadFileAt(std::FILE* file, size_t* position, size_t at, size_t n, uint8_t* to);

// Reads the file at path into buffer (its old content is released first).
ReadResult ReadWholeFile(const std::string& path, ByteBuffer* buffer);

// The user-facing status for a failed read: path + the matching ending, or
// "Memory allocation Error" for kNoMemory.

Status ReadFailureStatus(ReadResult result, const std::string& path);

}  // namespace kestrin

#endif  // KESTRIN_PLATFORM_INPUT_FILE_H

// Reading input files. Every read of a file goes through here, in one of
// three ways:
//
//   ReadWholeFile / LoadWholeFile  the whole file into a ByteBuffer;
//   InputFile::ReadAt              bytes at an offset of an open file;
//   FileWindow (file_window.h)     a window walked from front to back.
//
// Files are never mapped into memory: a mapped file that another program
// shortens while it is read ends the process (the pages past the new end
// can't be read), where a read only fails. Each way takes the file's size
// when it opens it; a read of bytes the file no longer has fails, and the
// action reports " - File Read Error" for it as for any failed read.
//
// The files come from InputFiles: the system's, or a test's double put in
// place with SetInputFiles (one that serves bytes from memory and can make
// reads come short, as if another program had shortened the file).
#ifndef KESTRIN_PLATFORM_INPUT_FILE_H
#define KESTRIN_PLATFORM_INPUT_FILE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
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

// An open file as InputFiles gives it: its size as it was when opened.
class OpenedFile {
 public:
  virtual ~OpenedFile() = default;
  virtual size_t size() const = 0;
  // Reads the n bytes at offset at (within size()) into to; false when the
  // read fails or comes short. Called by one thread at a time.
  virtual bool ReadAt(size_t at, size_t n, uint8_t* to) = 0;
};

class InputFiles {
 public:
  virtual ~InputFiles() = default;
  // Opens the file at path for reading. Failures: kOpenFailed (missing,
  // unreadable, a folder), kSeekFailed (no size to be found: a named pipe),
  // kNoMemory (a size past what the process can address).
  virtual ReadResult Open(const std::string& path, std::unique_ptr<OpenedFile>* file) = 0;
};

// The system's files.
InputFiles& SystemInputFiles();
// The files every read goes through: the system's unless a test put others
// in place. SetInputFiles(nullptr) puts the system's back; it returns the
// files in place before. Not to be called while an action runs.
InputFiles& CurrentInputFiles();
InputFiles* SetInputFiles(InputFiles* files);

// A file open for reads at offsets of the caller's choice, from several
// threads at once (each read whole under one lock).
class InputFile {
 public:
  InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Opens the file at path (a file held before is closed first).
  ReadResult Open(const std::string& path);
  void Close();

  size_t size() const { return size_; }
  bool Has(size_t at, size_t n) const { return at <= size_ && n <= size_ - at; }

  // Reads the n bytes at offset at into to; false when they lie past the
  // size, or the read fails or comes short.
  bool ReadAt(size_t at, size_t n, uint8_t* to);

 private:
  std::mutex mutex_;
  std::unique_ptr<OpenedFile> file_;
  size_t size_ = 0;
};

// Reads the file at path into buffer, in the block it holds when that is
// large enough (see ByteBuffer::Allocate); on failure the buffer is empty.
ReadResult ReadWholeFile(const std::string& path, ByteBuffer* buffer);
// The same, with ReadFailureStatus's messages.
Status LoadWholeFile(const std::string& path, ByteBuffer* buffer);

// The user-facing status for a failed read: path + the matching ending, or
// "Memory allocation Error" for kNoMemory.
Status ReadFailureStatus(ReadResult result, const std::string& path);

}  // namespace kestrin

#endif  // KESTRIN_PLATFORM_INPUT_FILE_H

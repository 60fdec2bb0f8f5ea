#include "platform/input_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/result.h"

namespace kestrin {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

ReadResult OpenInputFile(const std::string& path, std::FILE** opened, size_t* size, bool unbuffered) {
  *opened = nullptr;
  // A folder opens for reading on some systems and reports an absurd size;
  // it is no file to read.
  std::error_code ec;
  const std::filesystem::file_type type = std::filesystem::status(std::filesystem::u8path(path), ec).type();
  if (type == std::filesystem::file_type::directory) return ReadResult::kOpenFailed;
  // A named pipe has no end to seek to, and opening one that no program
  // writes to would wait for ever.
  if (type == std::filesystem::file_type::fifo) return ReadResult::kSeekFailed;

  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return ReadResult::kOpenFailed;
  // Before any other use of the stream, as the standard asks.
  if (unbuffered) std::setvbuf(file.get(), nullptr, _IONBF, 0);
  if (std::fseek(file.get(), 0, SEEK_END) != 0) return ReadResult::kSeekFailed;
  long end = std::ftell(file.get());
  if (end < 0) return ReadResult::kSeekFailed;
  // long is wider than size_t on some systems and narrower on others.
  if (static_cast<unsigned long long>(end) > SIZE_MAX) return ReadResult::kNoMemory;
  if (std::fseek(file.get(), 0, SEEK_SET) != 0) return ReadResult::kReadFailed;
  *size = static_cast<size_t>(end);
  *opened = file.release();
  return ReadResult::kOk;
}

bool ReadFileAt(std::FILE* file, size_t* position, size_t at, size_t n, uint8_t* to) {
  if (at != *position) {
    *position = SIZE_MAX;  // unknown until the seek succeeds
    if (std::fseek(file, static_cast<long>(at), SEEK_SET) != 0) return false;
  }
  const size_t got = std::fread(to, 1, n, file);
  // After a short read the stream's place is unknown: the next read seeks.
  *position = got == n ? at + got : SIZE_MAX;
  return got == n;
}

ReadResult ReadWholeFile(const std::string& path, ByteBuffer* buffer) {
  std::FILE* opened = nullptr;
  size_t size = 0;
  const ReadResult open = OpenInputFile(path, &opened, &size);
  if (open != ReadResult::kOk) return open;
  std::unique_ptr<std::FILE, FileCloser> file(opened);
  if (!buffer->Allocate(size)) return ReadResult::kNoMemory;
  if (size > 0 && std::fread(buffer->data(), 1, size, file.get()) != size) return ReadResult::kReadFailed;
  return ReadResult::kOk;
}

Status ReadFailureStatus(ReadResult result, const std::string& path) {
  switch (result) {
    case ReadResult::kOk:
      return Status::Ok();
    case ReadResult::kOpenFailed:
      return Status::Message(path + kFileOpenError);
    case ReadResult::kSeekFailed:
      return Status::Message(path + kFileSeekError);
    case ReadResult::kNoMemory:
      return Status::OutOfMemory();
    case ReadResult::kReadFailed:
      return Status::Message(path + kFileReadError);
  }
  return Status::Message(path + kFileReadError);
}

}  // namespace kestrin

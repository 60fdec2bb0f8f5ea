#include "platform/input_file.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/paths.h"

namespace kestrin {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// A file of the system read through an unbuffered stream: every read goes
// to the file, none is served from bytes read before (which a file
// shortened meanwhile no longer has), and large reads go straight into the
// caller's bytes.
class SystemFile : public OpenedFile {
 public:
  SystemFile(std::FILE* file, size_t size) : file_(file), size_(size) {}

  size_t size() const override { return size_; }

  bool ReadAt(size_t at, size_t n, uint8_t* to) override {
    if (n == 0) return true;
    if (at != position_) {
      position_ = SIZE_MAX;  // unknown until the seek succeeds
      // The file's offsets fit a long: std::ftell measured its size.
      if (std::fseek(file_.get(), static_cast<long>(at), SEEK_SET) != 0) return false;
    }
    const size_t got = std::fread(to, 1, n, file_.get());
    // After a short read the stream's place is unknown: the next read seeks.
    position_ = got == n ? at + got : SIZE_MAX;
    return got == n;
  }

 private:
  std::unique_ptr<std::FILE, FileCloser> file_;
  size_t size_;
  size_t position_ = 0;  // where the stream's next read begins
};

class SystemFiles : public InputFiles {
 public:
  ReadResult Open(const std::string& path, std::unique_ptr<OpenedFile>* opened) override {
    opened->reset();
    // A folder opens for reading on some systems and reports an absurd
    // size; it is no file to read.
    std::error_code ec;
    const std::filesystem::file_type type = std::filesystem::status(NativePath(path), ec).type();
    if (type == std::filesystem::file_type::directory) return ReadResult::kOpenFailed;
    // A named pipe has no end to seek to, and opening one that no program
    // writes to would wait for ever.
    if (type == std::filesystem::file_type::fifo) return ReadResult::kSeekFailed;

    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return ReadResult::kOpenFailed;
    // Before any other use of the stream, as the standard asks.
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    if (std::fseek(file.get(), 0, SEEK_END) != 0) return ReadResult::kSeekFailed;
    const long end = std::ftell(file.get());
    if (end < 0) return ReadResult::kSeekFailed;
    // long is wider than size_t on some systems and narrower on others.
    if (static_cast<unsigned long long>(end) > SIZE_MAX) return ReadResult::kNoMemory;
    if (std::fseek(file.get(), 0, SEEK_SET) != 0) return ReadResult::kReadFailed;
    opened->reset(new SystemFile(file.release(), static_cast<size_t>(end)));
    return ReadResult::kOk;
  }
};

std::atomic<InputFiles*> current_files{nullptr};

}  // namespace

InputFiles& SystemInputFiles() {
  static SystemFiles files;
  return files;
}

InputFiles& CurrentInputFiles() {
  InputFiles* files = current_files.load();
  return files != nullptr ? *files : SystemInputFiles();
}

InputFiles* SetInputFiles(InputFiles* files) {
  InputFiles* before = current_files.exchange(files);
  return before != nullptr ? before : &SystemInputFiles();
}

ReadResult InputFile::Open(const std::string& path) {
  Close();
  std::unique_ptr<OpenedFile> file;
  const ReadResult opened = CurrentInputFiles().Open(path, &file);
  if (opened != ReadResult::kOk) return opened;
  std::lock_guard<std::mutex> lock(mutex_);
  size_ = file->size();
  file_ = std::move(file);
  return ReadResult::kOk;
}

void InputFile::Close() {
  std::lock_guard<std::mutex> lock(mutex_);
  file_.reset();
  size_ = 0;
}

bool InputFile::ReadAt(size_t at, size_t n, uint8_t* to) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!file_ || !Has(at, n)) return false;
  if (n == 0) return true;
  return file_->ReadAt(at, n, to);
}

ReadResult ReadWholeFile(const std::string& path, ByteBuffer* buffer) {
  std::unique_ptr<OpenedFile> file;
  const ReadResult opened = CurrentInputFiles().Open(path, &file);
  if (opened != ReadResult::kOk) {
    buffer->Release();
    return opened;
  }
  const size_t size = file->size();
  if (!buffer->Allocate(size)) return ReadResult::kNoMemory;
  if (size > 0 && !file->ReadAt(0, size, buffer->data())) {
    buffer->Release();
    return ReadResult::kReadFailed;
  }
  return ReadResult::kOk;
}

Status LoadWholeFile(const std::string& path, ByteBuffer* buffer) {
  return ReadFailureStatus(ReadWholeFile(path, buffer), path);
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

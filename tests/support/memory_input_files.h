// An in-memory double of the input layer. Files put in it are read from
// memory, with the size they were given; any other path passes through to
// the system's files. A file can be made to come short: its size stays the
// one it has when opened, but every read that reaches past `readable`
// bytes fails, as it does when another program shortens the file while an
// action reads it.
//
// It takes the place of the system's files for its lifetime.
#ifndef KESTRIN_TESTS_SUPPORT_MEMORY_INPUT_FILES_H
#define KESTRIN_TESTS_SUPPORT_MEMORY_INPUT_FILES_H

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/input_file.h"

namespace kestrin::testing {

class MemoryInputFiles : public InputFiles {
 public:
  MemoryInputFiles() : before_(SetInputFiles(this)) {}
  ~MemoryInputFiles() override { SetInputFiles(before_ == &SystemInputFiles() ? nullptr : before_); }
  MemoryInputFiles(const MemoryInputFiles&) = delete;
  MemoryInputFiles& operator=(const MemoryInputFiles&) = delete;

  // A path as the double matches it: with either separator, since on
  // Windows the program may join a folder and a name with '\\' where the
  // test wrote '/'.
  static std::string Key(std::string path) {
    for (char& c : path) {
      if (c == '\\') c = '/';
    }
    return path;
  }

  void Add(const std::string& path, std::vector<uint8_t> bytes, size_t readable = SIZE_MAX) {
    std::lock_guard<std::mutex> lock(mutex_);
    files_[Key(path)] = std::make_shared<Held>(Held{std::move(bytes), readable});
  }

  // The file at path with the bytes it has now, its reads failing from byte
  // readable on. False when the system can't read it.
  bool Shorten(const std::string& path, size_t readable) {
    ByteBuffer now;
    {
      // Read past this double, which may hold the path already.
      InputFiles* self = SetInputFiles(nullptr);
      const ReadResult read = ReadWholeFile(path, &now);
      SetInputFiles(self);
      if (read != ReadResult::kOk) return false;
    }
    Add(path, std::vector<uint8_t>(now.data(), now.data() + now.size()), readable);
    return true;
  }

  // How often path was opened through the double.
  int opens(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = opens_.find(Key(path));
    return it == opens_.end() ? 0 : it->second;
  }

  ReadResult Open(const std::string& path, std::unique_ptr<OpenedFile>* file) override {
    std::shared_ptr<const Held> held;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      const auto it = files_.find(Key(path));
      if (it == files_.end()) return SystemInputFiles().Open(path, file);
      ++opens_[Key(path)];
      held = it->second;
    }
    file->reset(new File(held));
    return ReadResult::kOk;
  }

 private:
  struct Held {
    std::vector<uint8_t> bytes;
    size_t readable;
  };

  class File : public OpenedFile {
   public:
    explicit File(std::shared_ptr<const Held> held) : held_(std::move(held)) {}
    size_t size() const override { return held_->bytes.size(); }
    bool ReadAt(size_t at, size_t n, uint8_t* to) override {
      if (at > held_->bytes.size() || n > held_->bytes.size() - at) return false;
      // The bytes still there arrive; the read comes short all the same.
      const size_t got = at >= held_->readable ? 0 : (n < held_->readable - at ? n : held_->readable - at);
      if (got > 0) std::memcpy(to, held_->bytes.data() + at, got);
      return got == n;
    }

   private:
    std::shared_ptr<const Held> held_;
  };

  InputFiles* before_;
  mutable std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const Held>> files_;
  std::map<std::string, int> opens_;
};

}  // namespace kestrin::testing

#endif  // KESTRIN_TESTS_SUPPORT_MEMORY_INPUT_FILES_H

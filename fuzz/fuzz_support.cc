/*
 * Gives the fuzz targets their shared parts: files below one folder per process, and fields cut
 * from the front of an input. The first call of ScratchFolder makes the folder and registers its
 * removal at exit; WriteScratchFile goes through it, so no setup call is needed. A failed creation
 * or write ends in Fail, whose abort skips the exit handlers, so the folder then stays behind.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace kestrin::fuzz {

namespace {

void RemoveScratchFolder() {
  std::error_code ec;
  fs::remove_all(ScratchFolder(), ec);
}

}  // namespace

std::string FuzzedSplitBytes() {
  std::string bytes(2 * 2 * kFuzzedSplitRowLength, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7 + 3) & 0xFF);
  return bytes;
}

const std::string& ScratchFolder() {
  // Never destroyed, so that the removal at exit still finds the name.
  static const std::string* const folder = [] {
    std::error_code ec;
    fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path(ec);
    fs::path dir = base / ("kestrin-fuzz-" + std::to_string(getpid()));
    // An earlier process with the same id may have left files here, and a check with FileSize
    // could take them for new output.
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    if (ec) Fail("the scratch folder can't be created: " + dir.string());
    auto* name = new std::string(dir.string() + "/");
    std::atexit(RemoveScratchFolder);
    return name;
  }();
  return *folder;
}

std::string WriteScratchFile(const std::string& name, const uint8_t* data, size_t size) {
  std::string path = ScratchFolder() + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) Fail("can't create " + path);
  bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  // The close comes first, so it happens even after a short write, and an error that shows only on
  // flushing still counts.
  if (std::fclose(f) != 0 || !ok) Fail("can't write " + path);
  return path;
}

int64_t FileSize(const std::string& path) {
  std::error_code ec;
  uintmax_t size = fs::file_size(path, ec);
  return ec ? -1 : static_cast<int64_t>(size);
}

void Fail(std::string_view what) {
  std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

uint8_t InputCutter::U8() {
  // Past the end a field reads as 0, so a short input still gives a full header: I32 on the bytes
  // 05 01 gives 0x105.
  if (size_ == 0) return 0;
  uint8_t b = *data_;
  ++data_;
  --size_;
  return b;
}

int32_t InputCutter::I32() {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(U8()) << (8 * i);
  return static_cast<int32_t>(v);
}

std::string_view InputCutter::Take(size_t n) {
  if (n > size_) n = size_;
  std::string_view part(reinterpret_cast<const char*>(data_), n);
  data_ += n;
  size_ -= n;
  return part;
}

}  // namespace kestrin::fuzz

// Helpers shared by the fuzz targets: a scratch folder for the inputs and
// outputs of one fuzzing process, and a check that stops the run loudly.
#ifndef KESTRIN_FUZZ_FUZZ_SUPPORT_H
#define KESTRIN_FUZZ_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrin::fuzz {

// The folder (with a trailing "/") that holds this process's files. It lies
// in memory (/dev/shm) where the system offers that, else in the temporary
// folder, and it is removed when the process ends normally.
const std::string& ScratchFolder();

// The split 19.d that the table and workbook fuzzers import into, and their
// seeds are made of: two rows of 38 words, byte i holding (i * 7 + 3) & 0xFF.
inline constexpr int kFuzzedSplitRowLength = 38;
std::string FuzzedSplitBytes();

// Writes bytes to ScratchFolder() + name, replacing the file; aborts when
// that fails, since the target would then test nothing.
std::string WriteScratchFile(const std::string& name, const uint8_t* data, size_t size);

// Size of a file, or -1 when it is missing.
int64_t FileSize(const std::string& path);

// A broken expectation: prints what and aborts, which libFuzzer reports
// as a crash together with the input that caused it.
[[noreturn]] void Fail(std::string_view what);
inline void Expect(bool condition, std::string_view what) {
  if (!condition) Fail(what);
}

// Reads fields from the front of a fuzz input, then hands over the rest.
class InputCutter {
 public:
  InputCutter(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t U8();
  int32_t I32();
  // Up to n bytes (fewer when the input runs out).
  std::string_view Take(size_t n);
  const uint8_t* rest() const { return data_; }
  size_t rest_size() const { return size_; }

 private:
  const uint8_t* data_;
  size_t size_;
};

}  // namespace kestrin::fuzz

#endif  // KESTRIN_FUZZ_FUZZ_SUPPORT_H

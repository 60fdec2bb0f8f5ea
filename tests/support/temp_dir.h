// Test helpers: a fresh temporary folder per test, and whole-file reads and
// writes of bytes.
#ifndef KESTRIN_TESTS_SUPPORT_TEMP_DIR_H
#define KESTRIN_TESTS_SUPPORT_TEMP_DIR_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kestrin::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder with a trailing "/".
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + name; }

 private:
  std::string path_;
};

using Bytes = std::vector<uint8_t>;

void WriteFile(const std::string& path, const Bytes& bytes);
void WriteFile(const std::string& path, const std::string& text);
std::string ReadFile(const std::string& path);  // empty when missing
// Every entry of a folder by name: a file with its bytes, a symbolic link
// as "<link>" (never followed: it may lead to a device that never ends),
// anything else (a folder, a device) as "<not a file>".
std::map<std::string, std::string> Listing(const std::string& folder);
bool FileExists(const std::string& path);

// Little-endian appenders for building fixtures.
void PutU16(Bytes* b, uint16_t v);
void PutU32(Bytes* b, uint32_t v);

}  // namespace kestrin::testing

#endif  // KESTRIN_TESTS_SUPPORT_TEMP_DIR_H

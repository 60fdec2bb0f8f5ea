/*
 * Gives tests real files to work on: a folder that lives as long as its object, whole-file writes
 * and reads, a folder's contents as a map, and little-endian appenders for fixtures. Listing reads
 * regular files through ReadFile, and PutU32 is built on PutU16.
 */
#include "support/temp_dir.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace fs = std::filesystem;

namespace kestrin::testing {

// The counter keeps names apart within one process, the random number between processes that run
// at once.
TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  fs::path dir = fs::temp_directory_path() /
                 ("kestrin-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
  fs::create_directories(dir);
  path_ = dir.string() + "/";
}

TempDir::~TempDir() {
  std::error_code ec;
  // Make read-only folders of a test removable again.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // The rights are added before the increment steps down into this folder; without them its
    // entries couldn't be listed.
    if (it->is_directory(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  // The walk visits only what lies inside, so the top folder gets its rights here.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::map<std::string, std::string> Listing(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    // Windows locks a folder through a hidden file in it (kLockFileName of
    // platform/folder_lock.h, which the end-to-end tests can't include); it
    // holds nothing of the user's.
    if (entry.path().filename().string() == ".kestrin-lock") continue;
    std::string& shown = files[entry.path().filename().string()];
    // Asked first, because is_regular_file follows a link and would answer for its target.
    if (entry.is_symlink()) {
      shown = "<link>";
    } else if (entry.is_regular_file()) {
      shown = ReadFile(entry.path().string());
    } else {
      shown = "<not a file>";
    }
  }
  return files;
}

bool FileExists(const std::string& path) { return fs::exists(path); }

void PutU16(Bytes* b, uint16_t v) {
  b->push_back(static_cast<uint8_t>(v & 0xFF));
  b->push_back(static_cast<uint8_t>(v >> 8));
}

// Low half first: 0x12345678 becomes 78 56 34 12.
void PutU32(Bytes* b, uint32_t v) {
  PutU16(b, static_cast<uint16_t>(v & 0xFFFF));
  PutU16(b, static_cast<uint16_t>(v >> 16));
}

}  // namespace kestrin::testing

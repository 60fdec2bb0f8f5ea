// Catalogue: the INI file of part and car names written by a construct run.
//
//   [name1]            sections in the order of their first write
//   0=Normal Brake Kit keys in the order of their first write, "key=value"
//   1=Sports Brake Kit every line ends in CR LF; no blank lines
//   [name2]
//   ...
//
// Section and key names compare without regard to case, as INI names do. A
// key written again replaces its value in place.
//
// The file is the only full copy of the content: the writer keeps it open
// and remembers per entry only its key, the length of its value and a hash
// of it. A new key of the section that stands last in the file, or a new
// section, is appended; writing a key again with the same value changes
// nothing. Only a changed value or a new key of an earlier section rewrites
// the file, reading the old values back from it. So a run that meets the
// same keys over and over stays linear, and memory grows with the number of
// distinct keys by a few dozen bytes each, whatever the length of the names.
//
// Writes are buffered; Flush() hands them to the file. Every write, flush or
// close that the file system refuses fails with "Unable to write to <path>".
#ifndef KESTRIN_CONSTRUCT_CATALOGUE_H
#define KESTRIN_CONSTRUCT_CATALOGUE_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/output_file.h"
#include "platform/result.h"

namespace kestrin {

class Catalogue {
 public:
  Catalogue() = default;
  ~Catalogue();  // closes without reporting; call Close() to learn the outcome
  Catalogue(const Catalogue&) = delete;
  Catalogue& operator=(const Catalogue&) = delete;

  // Creates the file at path empty (replacing one of the same name) and
  // opens it for writing. Fails with path + " - File Creation Error".
  Status Create(const std::string& path);

  // Sets key of section to value.
  Status Write(std::string_view section, std::string_view key, std::string_view value);

  // Hands everything written so far to the file system.
  Status Flush();

  // Flushes and closes. A closed catalogue refuses further writes.
  Status Close();

  const std::string& path() const { return path_; }

 private:
  static constexpr uint32_t kNoEntry = 0;  // an empty slot of the key index

  // 24 bytes per distinct key.
  struct Entry {
    uint64_t value_hash;
    uint32_t key_at;  // in keys_
    uint32_t value_size;
    uint32_t key_size : 31;
    uint32_t in_file : 1;  // 0 for a new key that waits for a rewrite
    uint32_t section;
  };

  Status Refused();
  uint32_t FindSection(std::string_view name) const;  // sections_.size() when new
  uint32_t* FindSlot(uint32_t section, std::string_view key);
  void GrowIndex();
  std::string_view KeyOf(const Entry& entry) const;
  bool AppendLine(std::string_view a, std::string_view b, std::string_view c);
  Status Rewrite(size_t changed, std::string_view value);

  std::string path_;
  OutputFile file_;
  bool failed_ = false;
  std::vector<std::string> sections_;
  size_t last_section_ = 0;        // the section of the last write, tried first
  std::deque<Entry> entries_;      // in order of first write; never moved
  std::string keys_;               // the keys' bytes, one after the other
  std::vector<uint32_t> slots_;    // open addressing: entry index + 1, or kNoEntry
};

}  // namespace kestrin

#endif  // KESTRIN_CONSTRUCT_CATALOGUE_H

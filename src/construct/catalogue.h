// Catalogue: the INI file of part and car names written by a construct run.
//
//   [name1]            sections in the order of their first write
//   0=Normal Brake Kit keys in the order of their first write, "key=value"
//   1=Sports Brake Kit every line ends in CR LF; no blank lines
//   [name2]
//   ...
//
// Section and key names compare without regard to case, as INI names do. A
// key written again replaces its value in place. The writer keeps the whole
// content in memory and the file open: a new key of the section that stands
// last in the file, or a new section, is appended; only a changed value or a
// new key of an earlier section rewrites the file. Unchanged rewrites cost
// nothing, so a run that meets the same key over and over stays linear.
//
// Writes are buffered; Flush() hands them to the file. Every write, flush or
// close that the file system refuses fails with "Unable to write to <path>".
#ifndef KESTRIN_CONSTRUCT_CATALOGUE_H
#define KESTRIN_CONSTRUCT_CATALOGUE_H

#include <string>
#include <string_view>
#include <unordered_map>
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
  struct Entry {
    std::string key;
    std::string value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
    std::unordered_map<std::string, size_t> index;  // lower-case key -> entry
  };

  Status Refused();
  bool AppendSectionLine(const std::string& name);
  bool AppendEntryLine(const Entry& entry);
  Status Rewrite();

  std::string path_;
  OutputFile file_;
  bool failed_ = false;
  std::vector<Section> sections_;
  std::unordered_map<std::string, size_t> section_index_;  // lower-case name -> section
  std::string scratch_;
};

}  // namespace kestrin

#endif  // KESTRIN_CONSTRUCT_CATALOGUE_H

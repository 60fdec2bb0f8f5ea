// IniReader: reads a settings file the way Windows reads private-profile
// files. Section and key names compare without regard to case; names and
// values lose surrounding blanks; a value wrapped in a pair of matching
// quotes loses them; lines starting with ";" are comments; the first
// occurrence of a section or key wins. A missing or unreadable file reads
// as empty, so every lookup falls back to its default.
#ifndef KESTRIN_PLATFORM_INI_READER_H
#define KESTRIN_PLATFORM_INI_READER_H

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrin {

class IniReader {
 public:
  // Loads the file at path; false when it can't be read (the reader is then
  // empty, which is no error for settings).
  bool Load(const std::string& path);
  void Parse(std::string_view text);

  // The value of key in section, or fallback when either is missing.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view fallback) const;

  // Every key of section with a non-empty value, as "key=value", in file
  // order (a key repeated later is left out).
  std::vector<std::string> ReadSectionValues(std::string_view section) const;

 private:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
  };
  const Section* Find(std::string_view section) const;

  std::vector<Section> sections_;
};

}  // namespace kestrin

#endif  // KESTRIN_PLATFORM_INI_READER_H

/*
 * Turns settings text into sections of key and value pairs, kept in file order, and answers
 * lookups by searching them in turn. Load reads the whole file and passes its bytes to Parse,
 * which copies the names and values it keeps, so nothing refers to the buffer afterwards. Both
 * read methods find their section through Find, and lines that fit no known form are skipped
 * without an error.
 */
#include "platform/ini_reader.h"

#include "platform/convert.h"
#include "platform/input_file.h"

namespace kestrin {

namespace {

// Takes off one pair only; the size test keeps a lone quote from counting as both ends.
std::string_view StripQuotes(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

}  // namespace

bool IniReader::Load(const std::string& path) {
  sections_.clear();
  ByteBuffer buffer;
  if (ReadWholeFile(path, &buffer) != ReadResult::kOk) return false;
  Parse(std::string_view(reinterpret_cast<const char*>(buffer.data()), buffer.size()));
  return true;
}

void IniReader::Parse(std::string_view text) {
  sections_.clear();
  // Editors that save "UTF-8" put a byte order mark in front; Windows skips
  // it, and so do we, or the first section's name would not match.
  constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
  if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom) text.remove_prefix(kUtf8Bom.size());
  // Null while entries have no section to go to: before the first header and under a repeated one.
  Section* current = nullptr;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = Trim(text.substr(pos, end - pos));
    // In a CR LF pair the LF then yields an empty line, which is skipped.
    pos = end + 1;
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      size_t close = line.find(']');
      // Without a closing bracket the rest of the line is the name.
      std::string_view name = Trim(line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1));
      // A section that appears again adds nothing: the first one wins.
      current = nullptr;
      if (Find(name) == nullptr) {
        sections_.push_back(Section{std::string(name), {}});
        current = &sections_.back();
      }
      continue;
    }
    if (current == nullptr) continue;
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view key = Trim(line.substr(0, eq));
    if (key.empty()) continue;
    // Trimming comes first, so blanks inside the quotes survive.
    std::string_view value = StripQuotes(Trim(line.substr(eq + 1)));
    bool seen = false;
    for (const auto& entry : current->entries) {
      if (EqualsIgnoreCase(entry.first, key)) {
        seen = true;
        break;
      }
    }
    // An empty value is stored too: ReadString then returns it instead of the fallback.
    if (!seen) current->entries.emplace_back(std::string(key), std::string(value));
  }
}

// The pointer is good only until sections_ next changes.
const IniReader::Section* IniReader::Find(std::string_view section) const {
  for (const Section& s : sections_) {
    if (EqualsIgnoreCase(s.name, section)) return &s;
  }
  return nullptr;
}

std::string IniReader::ReadString(std::string_view section, std::string_view key,
                                  std::string_view fallback) const {
  if (const Section* s = Find(section)) {
    for (const auto& entry : s->entries) {
      if (EqualsIgnoreCase(entry.first, key)) return entry.second;
    }
  }
  return std::string(fallback);
}

std::vector<std::string> IniReader::ReadSectionValues(std::string_view section) const {
  std::vector<std::string> lines;
  if (const Section* s = Find(section)) {
    for (const auto& entry : s->entries) {
      if (!entry.second.empty()) lines.push_back(entry.first + "=" + entry.second);
    }
  }
  return lines;
}

}  // namespace kestrin

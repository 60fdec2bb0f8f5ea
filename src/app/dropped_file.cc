/*
 * Decides what a dropped file is and pulls file paths out of the text of a drop. A configured name
 * counts when the content agrees; otherwise the decision falls through to the table extensions and
 * then to the content alone. The file is opened anew for each content check, and a file that can't
 * be read as a container doesn't count as one.
 */
#include "app/dropped_file.h"

#include <cstdint>

#include "extract/source_file.h"
#include "pack/string_database_pack.h"
#include "platform/byte_reader.h"
#include "platform/input_file.h"
#include "platform/paths.h"

namespace kestrin {

namespace {

std::string Lower(std::string text) {
  // Changes ASCII letters alone; the bytes of other characters stay as they are.
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

bool EndsWith(const std::string& text, const char* end) {
  const std::string tail(end);
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsGtdtlFile(const std::string& path) {
  InputFile file;
  // The header check needs six bytes, so a shorter file is turned down before reading.
  if (file.Open(path) != ReadResult::kOk || file.size() < 6) return false;
  uint8_t head[6];
  return file.ReadAt(0, sizeof head, head) && HasGtdtlHeader(ByteReader(head, sizeof head));
}

}  // namespace

DroppedKind KindOfDroppedFile(const std::string& path, const SourceNames& names) {
  const std::string name = Lower(ExtractFileName(path));
  // The names the settings give the sources, compared as Windows compares
  // file names; the content must agree.
  if (!names.container.empty() && name == Lower(names.container) && IsGtdtlFile(path)) return DroppedKind::kContainer;
  if (!names.dev.empty() && name == Lower(names.dev) && IsGtdtlFile(path)) return DroppedKind::kDevContainer;
  if (!names.database.empty() && name == Lower(names.database) && IsStringDatabaseFile(path)) {
    return DroppedKind::kStringDatabase;
  }
  // Tables are told by extension without a look inside, so a broken one is still reported as a
  // table.
  if (EndsWith(name, ".xlsx") || EndsWith(name, ".csv") || EndsWith(name, ".json")) return DroppedKind::kTable;
  if (IsStringDatabaseFile(path)) return DroppedKind::kStringDatabase;
  if (IsGtdtlFile(path)) return DroppedKind::kAnyContainer;
  return DroppedKind::kUnknown;
}

std::vector<std::string> PathsOfDrop(const std::string& text) {
  std::vector<std::string> paths;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    // After a last line without a line feed this passes the text's end, which ends the loop.
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (line.compare(0, 7, "file://") == 0) {
      // file://HOST/path: the path from its first slash, %XX decoded.
      const size_t slash = line.find('/', 7);
      if (slash == std::string::npos) continue;
      std::string path;
      for (size_t i = slash; i < line.size(); ++i) {
        if (line[i] == '%' && i + 2 < line.size() && HexDigit(line[i + 1]) >= 0 && HexDigit(line[i + 2]) >= 0) {
          path += static_cast<char>(HexDigit(line[i + 1]) * 16 + HexDigit(line[i + 2]));
          i += 2;
        } else {
          path += line[i];
        }
      }
      paths.push_back(path);
    } else if (line[0] == '/') {
      paths.push_back(line);
    }
  }
  return paths;
}

}  // namespace kestrin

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
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

bool EndsWith(const std::string& text, const char* end) {
  const std::string tail(end);
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool IsGtdtlFile(const std::string& path) {
  InputFile file;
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
  if (EndsWith(name, ".xlsx") || EndsWith(name, ".csv") || EndsWith(name, ".json")) return DroppedKind::kTable;
  if (IsStringDatabaseFile(path)) return DroppedKind::kStringDatabase;
  if (IsGtdtlFile(path)) return DroppedKind::kAnyContainer;
  return DroppedKind::kUnknown;
}

}  // namespace kestrin

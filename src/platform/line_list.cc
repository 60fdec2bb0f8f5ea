#include "platform/line_list.h"

#include "platform/convert.h"
#include "platform/input_file.h"

namespace kestrin {

void LineList::SetText(std::string_view text) {
  lines_.clear();
  size_t start = 0;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines_.emplace_back(text.substr(start, i - start));
      ++i;
      if (c == '\r' && i < text.size() && text[i] == '\n') ++i;
      start = i;
    } else {
      ++i;
    }
  }
  if (start < text.size()) lines_.emplace_back(text.substr(start));
}

Status LineList::LoadFromFile(const std::string& path) {
  lines_.clear();
  ByteBuffer buffer;
  ReadResult result = ReadWholeFile(path, &buffer);
  if (result == ReadResult::kNoMemory) return Status::OutOfMemory();
  if (result != ReadResult::kOk) return Status::Exception("Cannot open file \"" + path + "\".");
  SetText(std::string_view(reinterpret_cast<const char*>(buffer.data()), buffer.size()));
  return Status::Ok();
}

std::string_view LineList::Line(size_t index) const {
  if (index >= lines_.size()) return {};
  std::string_view line = lines_[index];
  return line.substr(0, kMaxLookUp);
}

std::string_view LineList::Value(std::string_view name) const {
  for (const std::string& line : lines_) {
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    if (EqualsIgnoreCase(std::string_view(line).substr(0, eq), name)) {
      return std::string_view(line).substr(eq + 1);
    }
  }
  return {};
}

}  // namespace kestrin

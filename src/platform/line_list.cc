#include "platform/line_list.h"

#include "platform/convert.h"
#include "platform/input_file.h"

namespace kestrin {

void LineList::Clear() {
  text_.clear();
  text_.shrink_to_fit();
  ends_.clear();
  ends_.shrink_to_fit();
  has_zero_byte_ = false;
}

void LineList::Add(std::string_view line) {
  text_.append(line.data(), line.size());
  ends_.push_back(text_.size());
  if (!has_zero_byte_ && line.find('\0') != std::string_view::npos) has_zero_byte_ = true;
}

std::vector<std::string> LineList::lines() const {
  std::vector<std::string> copy;
  copy.reserve(ends_.size());
  for (size_t i = 0; i < ends_.size(); ++i) copy.emplace_back(At(i));
  return copy;
}

void LineList::SetText(std::string_view text) {
  Clear();
  text_.reserve(text.size());
  size_t start = 0;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      Add(text.substr(start, i - start));
      ++i;
      if (c == '\r' && i < text.size() && text[i] == '\n') ++i;
      start = i;
    } else {
      ++i;
    }
  }
  if (start < text.size()) Add(text.substr(start));
}

Status LineList::LoadFromFile(const std::string& path) {
  Clear();
  ByteBuffer buffer;
  ReadResult result = ReadWholeFile(path, &buffer);
  if (result == ReadResult::kNoMemory) return Status::OutOfMemory();
  if (result != ReadResult::kOk) return Status::Exception("Cannot open file \"" + path + "\".");
  SetText(std::string_view(reinterpret_cast<const char*>(buffer.data()), buffer.size()));
  return Status::Ok();
}

std::string_view LineList::Value(std::string_view name) const {
  for (size_t i = 0; i < ends_.size(); ++i) {
    std::string_view line = At(i);
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    if (EqualsIgnoreCase(line.substr(0, eq), name)) return line.substr(eq + 1);
  }
  return {};
}

}  // namespace kestrin

#include "platform/line_list.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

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
  text_.assign(text.data(), text.size());
  SplitHeldText();
}

void LineList::SplitHeldText() {
  has_zero_byte_ = !text_.empty() && std::memchr(text_.data(), 0, text_.size()) != nullptr;
  char* const data = text_.data();
  const size_t size = text_.size();
  size_t kept = 0;   // the bytes of the lines so far, moved to the front
  size_t start = 0;  // where the current line begins
  size_t i = 0;
  for (;;) {
    // Past every byte that can't end a line (most of them) in one test.
    while (i < size && static_cast<unsigned char>(data[i]) > '\r') ++i;
    if (i >= size) break;
    const char c = data[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    const size_t length = i - start;
    if (kept != start) std::memmove(data + kept, data + start, length);
    kept += length;
    ends_.push_back(kept);
    ++i;
    if (c == '\r' && i < size && data[i] == '\n') ++i;
    start = i;
  }
  if (start < size) {
    if (kept != start) std::memmove(data + kept, data + start, size - start);
    kept += size - start;
    ends_.push_back(kept);
  }
  text_.resize(kept);
}

Status LineList::LoadFromFile(const std::string& path) {
  Clear();
  const Status cannot_open = Status::Exception("Cannot open file \"" + path + "\".");
  InputFile file;
  const ReadResult result = file.Open(path);
  if (result == ReadResult::kNoMemory) return Status::OutOfMemory();
  if (result != ReadResult::kOk) return cannot_open;
  const size_t size = file.size();
  // The file's bytes are read into the text the lines are kept in, and
  // the line ends are taken out of it in place: no second copy.
  try {
    if (size > text_.max_size()) return Status::OutOfMemory();
    text_.resize(size);
  } catch (const std::bad_alloc&) {
    Clear();
    return Status::OutOfMemory();
  }
  if (!file.ReadAt(0, size, reinterpret_cast<uint8_t*>(text_.data()))) {
    Clear();
    return cannot_open;
  }
  SplitHeldText();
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

// LineList: a list of text lines, what the window's two hidden text boxes
// hold. One serves as the row-length table (key=value lines looked up by
// name), the other as the string list (lines looked up by index).
#ifndef KESTRIN_PLATFORM_LINE_LIST_H
#define KESTRIN_PLATFORM_LINE_LIST_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace kestrin {

class LineList {
 public:
  // A line looked up by index yields at most this many characters.
  static constexpr size_t kMaxLookUp = 4096;

  void Clear();
  void Add(std::string_view line);
  size_t count() const { return ends_.size(); }
  // A copy of every line.
  std::vector<std::string> lines() const;

  // Replaces the lines with those of text: a CR LF, a lone CR and a lone LF
  // each end a line; a line end at the very end of the text begins no
  // further line.
  void SetText(std::string_view text);

  // Replaces the lines with those of the file at path. On failure the list
  // is empty and the status carries the platform's error text.
  Status LoadFromFile(const std::string& path);

  // Line index, at most kMaxLookUp characters of it; an index at or past the
  // end yields an empty text.
  std::string_view Line(size_t index) const {
    if (index >= ends_.size()) return {};
    return At(index).substr(0, kMaxLookUp);
  }

  // Line index whole, however long (index below count()).
  std::string_view Whole(size_t index) const { return At(index); }

  // True when some line holds a zero byte (a lookup that reads lines as C
  // strings then has to look for it; otherwise a line is whole).
  bool has_zero_byte() const { return has_zero_byte_; }

  // The text behind the first "=" of the first line whose part before that
  // "=" equals name, ignoring case; empty when no line matches.
  std::string_view Value(std::string_view name) const;

 private:
  // Splits the text held in text_ into lines: drops their ends in place
  // and notes where each line ends.
  void SplitHeldText();

  std::string_view At(size_t index) const {
    const size_t begin = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(text_).substr(begin, ends_[index] - begin);
  }

  // The lines' bytes one after the other, and where each line ends: a list
  // of many short lines (the string list) costs little more than its text.
  std::string text_;
  std::vector<size_t> ends_;
  bool has_zero_byte_ = false;
};

}  // namespace kestrin

#endif  // KESTRIN_PLATFORM_LINE_LIST_H

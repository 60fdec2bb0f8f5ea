#include "tables/csv_reader.h"

#include <cstring>

namespace kestrin {

CsvReader::CsvReader(std::string_view text) : text_(text) {
  if (text_.size() >= 3 && std::memcmp(text_.data(), "\xEF\xBB\xBF", 3) == 0) at_ = 3;
}

bool CsvReader::AtLineEnd() const { return at_ < text_.size() && (text_[at_] == '\n' || text_[at_] == '\r'); }

// CR LF, a lone CR or a lone LF.
void CsvReader::SkipLineEnd() {
  if (text_[at_] == '\r') {
    ++at_;
    if (at_ < text_.size() && text_[at_] == '\n') ++at_;
  } else {
    ++at_;
  }
  ++line_;
}

void CsvReader::SkipRestOfLine() {
  while (at_ < text_.size() && !AtLineEnd()) ++at_;
  if (at_ < text_.size()) SkipLineEnd();
}

CsvReader::Step CsvReader::Broken(uint64_t line, const char* what) {
  problem_line_ = line;
  problem_ = what;
  SkipRestOfLine();
  return Step::kBroken;
}

CsvReader::Step CsvReader::Next(std::vector<std::string>* values) {
  // Lines without any character are no records.
  while (AtLineEnd()) SkipLineEnd();
  if (at_ >= text_.size()) return Step::kEnd;

  record_line_ = line_;
  size_t count = 0;
  for (;;) {
    if (values->size() <= count) values->emplace_back();
    std::string& value = (*values)[count++];
    value.clear();
    if (at_ < text_.size() && text_[at_] == '"') {
      const uint64_t opened = line_;
      ++at_;
      for (;;) {
        if (at_ >= text_.size()) {
          values->resize(count);
          return Broken(opened, "a quote opened here is never closed");
        }
        const char c = text_[at_];
        if (c == '"') {
          if (at_ + 1 < text_.size() && text_[at_ + 1] == '"') {
            value.push_back('"');
            at_ += 2;
            continue;
          }
          ++at_;
          break;
        }
        if (c == '\n' || (c == '\r' && !(at_ + 1 < text_.size() && text_[at_ + 1] == '\n'))) ++line_;
        value.push_back(c);
        ++at_;
      }
      if (at_ < text_.size() && text_[at_] != ',' && !AtLineEnd()) {
        values->resize(count);
        return Broken(line_, "text after a closing quote");
      }
    } else {
      const size_t start = at_;
      while (at_ < text_.size() && text_[at_] != ',' && !AtLineEnd()) {
        if (text_[at_] == '"') {
          values->resize(count);
          return Broken(line_, "a quote inside a value that doesn't begin with one");
        }
        ++at_;
      }
      value.assign(text_.data() + start, at_ - start);
    }
    if (at_ < text_.size() && text_[at_] == ',') {
      ++at_;
      continue;
    }
    if (at_ < text_.size()) SkipLineEnd();
    values->resize(count);
    return Step::kRecord;
  }
}

}  // namespace kestrin

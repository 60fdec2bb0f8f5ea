#include "tables/csv_reader.h"

#include <cstring>

namespace kestrin {

CsvReader::CsvReader(std::string_view text, char separator) : CsvReader(text, separator, 0, 1) {
  if (text_.size() >= 3 && std::memcmp(text_.data(), "\xEF\xBB\xBF", 3) == 0) at_ = 3;
}

CsvReader::CsvReader(std::string_view text, char separator, size_t start, uint64_t line)
    : text_(text), separator_(separator), at_(start < text.size() ? start : text.size()), line_(line) {
  // One look-up per byte of an unquoted value.
  for (const char c : {separator, '\n', '\r', '"'}) ends_[static_cast<unsigned char>(c)] = true;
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

// At an opening quote: reads the quoted value up to its closing quote.
// Without doubled quotes the value is a view of the text between the quotes;
// with them it is put together in unquoted_ and its view set when the record
// is whole. False when the text ends before the closing quote.
bool CsvReader::ReadQuoted(std::string_view* value, size_t index) {
  const char* const text = text_.data();
  const size_t size = text_.size();
  ++at_;
  size_t piece = at_;  // the first byte not yet copied
  bool copied = false;
  const size_t copy_start = unquoted_.size();
  for (;;) {
    if (at_ >= size) return false;
    const char c = text[at_];
    if (c == '"') {
      if (at_ + 1 < size && text[at_ + 1] == '"') {
        unquoted_.append(text + piece, at_ + 1 - piece);  // up to and with one quote
        copied = true;
        at_ += 2;
        piece = at_;
        continue;
      }
      if (copied) {
        unquoted_.append(text + piece, at_ - piece);
        unquoted_values_.push_back(Unquoted{index, copy_start, unquoted_.size() - copy_start});
        *value = std::string_view();
      } else {
        *value = std::string_view(text + piece, at_ - piece);
      }
      ++at_;
      return true;
    }
    if (c == '\n' || (c == '\r' && !(at_ + 1 < size && text[at_ + 1] == '\n'))) ++line_;
    ++at_;
  }
}

std::string_view CsvReader::PeekLine() {
  while (AtLineEnd()) SkipLineEnd();
  const size_t left = text_.size() - at_;
  const char* start = text_.data() + at_;
  const void* lf = std::memchr(start, '\n', left);
  if (lf == nullptr) return std::string_view();
  const size_t size = static_cast<size_t>(static_cast<const char*>(lf) - start) + 1;
  // CR LF ends it, and no other CR is in it: a lone CR would end a line
  // too. Without a quote no value can reach into the next line.
  if (size < 2 || start[size - 2] != '\r' || std::memchr(start, '\r', size - 2) != nullptr ||
      std::memchr(start, '"', size - 2) != nullptr) {
    return std::string_view();
  }
  return std::string_view(start, size);
}

void CsvReader::SkipLine(std::string_view peeked) {
  record_line_ = line_;
  record_start_ = at_;
  at_ += peeked.size();
  ++line_;
}

CsvReader::Step CsvReader::Next(std::vector<std::string_view>* values) {
  // Lines without any character are no records.
  while (AtLineEnd()) SkipLineEnd();
  if (at_ >= text_.size()) return Step::kEnd;

  record_line_ = line_;
  record_start_ = at_;
  values->clear();
  unquoted_.clear();
  unquoted_values_.clear();
  const char* const text = text_.data();
  const size_t size = text_.size();
  for (;;) {
    std::string_view value;
    if (at_ < size && text[at_] == '"') {
      const uint64_t opened = line_;
      if (!ReadQuoted(&value, values->size())) {
        values->push_back(value);
        return Broken(opened, "a quote opened here is never closed");
      }
      if (at_ < size && text[at_] != separator_ && !AtLineEnd()) {
        values->push_back(value);
        return Broken(line_, "text after a closing quote");
      }
    } else {
      // Most values are unquoted: one tight scan to the byte that ends them.
      size_t end = at_;
      while (end < size && !ends_[static_cast<unsigned char>(text[end])]) ++end;
      value = std::string_view(text + at_, end - at_);
      at_ = end;
      if (at_ < size && text[at_] == '"') {
        values->push_back(std::string_view());
        return Broken(line_, "a quote inside a value that doesn't begin with one");
      }
    }
    values->push_back(value);
    if (at_ < size && text[at_] == separator_) {
      ++at_;
      continue;
    }
    if (at_ < size) SkipLineEnd();
    for (const Unquoted& u : unquoted_values_) {
      (*values)[u.value] = std::string_view(unquoted_.data() + u.start, u.size);
    }
    return Step::kRecord;
  }
}

CsvReader::Step CsvReader::Next(std::vector<std::string>* values) {
  const Step step = Next(&views_);
  if (step == Step::kEnd) return step;
  values->resize(views_.size());
  for (size_t i = 0; i < views_.size(); ++i) (*values)[i].assign(views_[i].data(), views_[i].size());
  return step;
}

}  // namespace kestrin

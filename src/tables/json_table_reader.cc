/*
 * Fills a JsonTable from JSON text while the parser runs, without building a document.
 * ReadJsonTable hands the parser iterators that count lines as they advance; the parser calls
 * TableHandler, which keeps a stack of frames to know whether a value belongs to the top object,
 * to a row or to something ignored. The last key seen decides where the next value goes. Problems
 * inside rows are listed and parsing goes on; a syntax error stops it. ReadJsonTable then decides
 * from the handler's flags whether the rows can be used.
 */
#include "tables/json_table_reader.h"

#include <cstddef>
#include <iterator>
#include <new>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace kestrin {

namespace {

// Counts the lines of the characters the parser has taken. The parser reads
// one character past a number before it hands the number over, so a value's
// line is that of the last character read that isn't a blank.
struct LineCounter {
  uint64_t line = 1;        // the line of the next character
  uint64_t token_line = 1;  // the line of the last character that isn't a blank

  void Saw(char c) {
    if (c == '\n') {
      ++line;
    } else if (c != ' ' && c != '\t' && c != '\r') {
      token_line = line;
    }
  }
};

// Steps over the text and reports each character to the counter as it is left behind. Copies share
// one counter, so walking the same text twice would count its lines twice.
class CountingIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  CountingIterator(const char* at, LineCounter* counter) : at_(at), counter_(counter) {}
  reference operator*() const { return *at_; }
  CountingIterator& operator++() {
    // Counted before the step, while at_ still points at the character taken.
    counter_->Saw(*at_);
    ++at_;
    return *this;
  }
  CountingIterator operator++(int) {
    CountingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const CountingIterator& o) const { return at_ == o.at_; }
  bool operator!=(const CountingIterator& o) const { return at_ != o.at_; }

 private:
  const char* at_;
  LineCounter* counter_;
};

using Json = nlohmann::json;

// Each start callback pushes exactly one frame and the matching end callback pops it. The
// callbacks return true even after listing a problem, because false would end the parse;
// parse_error alone returns false.
class TableHandler : public nlohmann::json_sax<Json> {
 public:
  TableHandler(JsonTable* table, const LineCounter* counter) : table_(table), counter_(counter) {}

  bool null() override { return Value(std::string(), false); }
  bool boolean(bool v) override { return Value(v ? "true" : "false", false); }
  bool number_integer(number_integer_t v) override { return Integer(v, std::to_string(v)); }
  // The parser hands over numbers without a minus sign here, so "split": 19 takes this way. A
  // number above INT64_MAX doesn't fit Number::value and goes on as text: kept in a row, refused
  // as a split or row_length.
  bool number_unsigned(number_unsigned_t v) override {
    return v <= static_cast<number_unsigned_t>(INT64_MAX) ? Integer(static_cast<int64_t>(v), std::to_string(v))
                                                          : Value(std::to_string(v), false);
  }
  // The text is the number as written in the source, and the double is ignored. A split of 19.0
  // also arrives here and is refused as no whole number.
  bool number_float(number_float_t, const string_t& text) override { return Value(text, false); }
  bool string(string_t& v) override { return Value(v, true); }
  bool binary(binary_t&) override { return Value(std::string(), false); }

  bool start_object(std::size_t) override {
    const Frame parent = Parent();
    if (parent == Frame::kNone) {
      saw_object_ = true;
      frames_.push_back(Frame::kTop);
    } else if (parent == Frame::kRows) {
      JsonTable::Row row;
      row.line = Line();
      table_->rows.push_back(std::move(row));
      // The flags start again for each row, sized to the columns known so far; key() enlarges them
      // when this row brings a new one.
      present_.assign(table_->columns.size(), 0);
      frames_.push_back(Frame::kRow);
    } else {
      // The nested content is still parsed, but under kOther neither keys nor values are stored,
      // so one misplaced list gives one problem.
      Nested(parent);
      frames_.push_back(Frame::kOther);
    }
    return true;
  }
  bool end_object() override {
    frames_.pop_back();
    return true;
  }
  bool start_array(std::size_t) override {
    const Frame parent = Parent();
    if (parent == Frame::kNone) {
      // An object inside an outermost list has kOther as its parent, so saw_object_ stays false
      // and ReadJsonTable refuses the text.
      frames_.push_back(Frame::kOther);
    } else if (parent == Frame::kTop && top_key_ == "rows") {
      table_->rows_given = true;
      frames_.push_back(Frame::kRows);
    } else {
      Nested(parent);
      frames_.push_back(Frame::kOther);
    }
    return true;
  }
  bool end_array() override {
    frames_.pop_back();
    return true;
  }
  bool key(string_t& k) override {
    if (Parent() == Frame::kTop) {
      top_key_ = k;
    } else if (Parent() == Frame::kRow) {
      // A column's number is its index in table_->columns. After a first row with two keys, a new
      // key in the second row gets number 2, and earlier rows simply have no value for it.
      auto found = column_of_.find(k);
      if (found == column_of_.end()) {
        found = column_of_.emplace(k, static_cast<uint32_t>(table_->columns.size())).first;
        table_->columns.push_back(k);
      }
      column_ = found->second;
      if (present_.size() <= column_) present_.resize(column_ + 1, 0);
      // Remembered until the next key of a row, so that Value and Nested drop what follows: the
      // first value of a repeated column stays.
      repeated_ = present_[column_] != 0;
      present_[column_] = 1;
      if (repeated_) table_->problems.push_back(ProblemWithoutValue(Line(), k, "repeated column"));
    }
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    // The library's text, without its code and position: the line comes first.
    std::string what = e.what();
    const size_t column = what.find(", column ");
    const size_t colon = column == std::string::npos ? what.find("] ") : what.find(": ", column);
    if (colon != std::string::npos) what.erase(0, colon + 2);
    table_->problems.push_back(ProblemWithoutValue(counter_->line, "", "not JSON: " + what));
    syntax_error_ = true;
    return false;
  }

  bool syntax_error() const { return syntax_error_; }
  bool saw_object() const { return saw_object_; }
  bool rows_broken() const { return rows_broken_; }

 private:
  enum class Frame { kNone, kTop, kRows, kRow, kOther };

  Frame Parent() const { return frames_.empty() ? Frame::kNone : frames_.back(); }
  uint64_t Line() const { return counter_->token_line; }

  // A list or object where a value or a row belongs.
  void Nested(Frame parent) {
    if (parent == Frame::kRow) {
      // A repeated key was already reported by key(), so its value gives no second problem.
      if (!repeated_) {
        table_->problems.push_back(
            ProblemWithoutValue(Line(), table_->columns[column_], "a list or object where a value belongs"));
      }
    } else if (parent == Frame::kRows) {
      table_->problems.push_back(ProblemWithoutValue(Line(), "", "a row that is not an object"));
    } else if (parent == Frame::kTop && top_key_ == "rows") {
      table_->problems.push_back(ProblemWithoutValue(Line(), "rows", "not a list of rows"));
      rows_broken_ = true;
    }
  }

  // Takes whole numbers for split and row_length before Value sees them, so Value can refuse
  // whatever reaches it under those two keys.
  bool Integer(int64_t v, const std::string& text) {
    if (Parent() == Frame::kTop) {
      JsonTable::Number* n = top_key_ == "split" ? &table_->split : top_key_ == "row_length" ? &table_->row_length : nullptr;
      if (n != nullptr) {
        n->given = true;
        n->value = v;
        n->line = Line();
        return true;
      }
    }
    return Value(text, false);
  }

  // Takes the plain values that Integer doesn't store. Under kOther, or with no frame open (a
  // document that is a single value), they are dropped without a problem.
  bool Value(const std::string& text, bool is_string) {
    const Frame parent = Parent();
    if (parent == Frame::kRow) {
      if (!repeated_) table_->rows.back().values.emplace_back(column_, text);
    } else if (parent == Frame::kRows) {
      table_->problems.push_back(Problem(Line(), "", text, "a row that is not an object"));
    } else if (parent == Frame::kTop) {
      if (top_key_ == "split" || top_key_ == "row_length") {
        table_->problems.push_back(Problem(Line(), top_key_, text, "not a whole number"));
      } else if (top_key_ == "table") {
        if (is_string) {
          table_->table_given = true;
          table_->table = text;
          table_->table_line = Line();
        } else {
          table_->problems.push_back(Problem(Line(), "table", text, "not a text"));
        }
      } else if (top_key_ == "rows") {
        table_->problems.push_back(Problem(Line(), "rows", text, "not a list of rows"));
        rows_broken_ = true;
      }
    }
    return true;
  }

  JsonTable* table_;
  const LineCounter* counter_;
  std::vector<Frame> frames_;
  // Changes with keys of the top object alone, so it still names "rows" while the rows inside are
  // read.
  std::string top_key_;
  std::unordered_map<std::string, uint32_t> column_of_;
  // One flag for each column number: whether the row being read has had that key.
  std::vector<uint8_t> present_;
  uint32_t column_ = 0;
  bool repeated_ = false;
  bool syntax_error_ = false;
  bool saw_object_ = false;
  bool rows_broken_ = false;
};

}  // namespace

bool ReadJsonTable(std::string_view text, JsonTable* table) {
  LineCounter counter;
  TableHandler handler(table, &counter);
  try {
    CountingIterator first(text.data(), &counter);
    CountingIterator last(text.data() + text.size(), &counter);
    Json::sax_parse(first, last, &handler);
  } catch (const std::bad_alloc&) {
    // Running out of memory says nothing about the text, so it must not be reported as "not JSON".
    throw;
  } catch (const std::exception& e) {
    table->problems.push_back(ProblemWithoutValue(counter.line, "", std::string("not JSON: ") + e.what()));
    return false;
  }
  // Both cases have already listed their problem, so none is added here.
  if (handler.syntax_error() || handler.rows_broken()) return false;
  if (!handler.saw_object()) {
    table->problems.push_back(ProblemWithoutValue(1, "", "not a table: the file holds no JSON object"));
    return false;
  }
  if (!table->rows_given && !handler.rows_broken()) {
    // The last line with content is named, usually that of the closing brace, not a blank line
    // after it.
    table->problems.push_back(ProblemWithoutValue(counter.token_line, "rows", "no list of rows"));
    return false;
  }
  return true;
}

}  // namespace kestrin

// Reading the records of a CSV text (RFC 4180) as spreadsheets write them.
//
// A record is one line of values separated by commas (or by another
// separator: spreadsheets under locales with a decimal comma write ';'). A
// value in double quotes may hold separators, line ends and quotes (doubled:
// "" is one "). Lines
// end in CR LF, LF or a lone CR; the last line may lack its end. A UTF-8
// byte order mark at the start is skipped, and lines without any character
// are no records. A quote that is opened and never closed, text between a
// closing quote and the next separator, and a quote inside an unquoted value are
// broken quotes: the record is refused and reading goes on at the next line.
#ifndef KESTRIN_TABLES_CSV_READER_H
#define KESTRIN_TABLES_CSV_READER_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

class CsvReader {
 public:
  enum class Step {
    kRecord,  // values holds the record's values
    kBroken,  // a broken quote; problem() says where and what
    kEnd,     // no more records
  };

  explicit CsvReader(std::string_view text, char separator = ',');
  // Reads from offset start of text on (a record's start, see
  // record_start()), counting lines from line.
  CsvReader(std::string_view text, char separator, size_t start, uint64_t line);

  // The next record. The views point into the text, or, for a quoted value
  // with doubled quotes, into the reader's own room; they stay valid until
  // the next call.
  Step Next(std::vector<std::string_view>* values);
  // As above, with the values copied. values keeps its strings' room from
  // call to call.
  Step Next(std::vector<std::string>* values);

  // The next record's text as it stands, for a caller that recognises a
  // whole line without reading its values: a line that ends in CR LF and
  // holds no other CR and no quote, so that it is exactly one record, with
  // that line end (lines without any character are passed over first, as
  // Next() passes over them). Empty when the next line is not such a line.
  std::string_view PeekLine();
  // Passes over the line PeekLine() returned, as Next() would pass over its
  // record; line() is then the line where it began.
  void SkipLine(std::string_view peeked);

  // The line (from 1) where the last record began, and its offset in the
  // text.
  uint64_t line() const { return record_line_; }
  size_t record_start() const { return record_start_; }
  // For kBroken: the line of the broken quote and what is wrong.
  uint64_t problem_line() const { return problem_line_; }
  const std::string& problem() const { return problem_; }

 private:
  bool AtLineEnd() const;
  void SkipLineEnd();
  void SkipRestOfLine();
  Step Broken(uint64_t line, const char* what);
  bool ReadQuoted(std::string_view* value, size_t index);

  std::string_view text_;
  char separator_;
  bool ends_[256] = {};  // the bytes that end an unquoted value, or break it
  size_t at_ = 0;
  size_t record_start_ = 0;
  uint64_t line_ = 1;
  uint64_t record_line_ = 0;
  uint64_t problem_line_ = 0;
  std::string problem_;
  // Quoted values with doubled quotes, as they read with one: their text
  // and where each one's view goes once the record is whole (the room may
  // move while it grows).
  std::string unquoted_;
  struct Unquoted {
    size_t value;
    size_t start;
    size_t size;
  };
  std::vector<Unquoted> unquoted_values_;
  std::vector<std::string_view> views_;  // room of the copying Next
};

}  // namespace kestrin

#endif  // KESTRIN_TABLES_CSV_READER_H

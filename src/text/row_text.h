// RowText: the text engine's entry point. It writes a row's fields in one
// of three modes:
//
//   kLine  the columns of a construct line: each field's line text, padded
//          and labelled by its format (fields without a format show nothing)
//   kCsv   a CSV row: the value texts joined by commas, names and
//          displacements quoted and converted to UTF-8 where they must be
//   kJson  a JSON object: each field's name and value, a JSON number where
//          the value is a number, else a string
//
// The fields' texts are found once, for the many rows of one table; a
// RowText belongs to one thread (the column texts are per thread). How the
// texts are made fast (tables of texts, flat steps, names asked for one row
// ahead) stays inside; every text is the one field_text.h gives.
#ifndef KESTRIN_TEXT_ROW_TEXT_H
#define KESTRIN_TEXT_ROW_TEXT_H

#include <cstdint>
#include <string>
#include <vector>

#include "fields/field.h"
#include "fields/row_view.h"
#include "platform/block_writer.h"
#include "text/name_texts.h"
#include "text/next_names.h"
#include "text/text_steps.h"

namespace kestrin {

enum class TextMode : uint8_t { kLine, kCsv, kJson };

class RowText {
 public:
  // names: the CSV or JSON cells of the string list's names made ahead for
  // this mode (may be null: each name's cell is made where it is written).
  RowText(const std::vector<const Field*>& fields, TextMode mode, const NameTexts* names = nullptr);
  RowText(const FieldList& fields, TextMode mode, const NameTexts* names = nullptr);
  // The fields of first, then those of second.
  RowText(const FieldList& first, const FieldList& second, TextMode mode);

  // Writes the row's fields into out (view.strings: the string list).
  void Write(const RowView& view, BlockWriter* out);

 private:
  // How a value without a bound is written after its lead.
  enum class Cell : uint8_t {
    kLine,    // the line text
    kNumber,  // the value text as it is
    kPlain,   // the value text in quotes (digits and letters only)
    kCsv,     // the value text as a CSV value (quoted where it must be)
    kJson,    // the value text as a JSON string
  };

  // The row in pieces: runs of texts with a bound, each led by its literal
  // (a comma, a JSON key), written straight into the block as steps
  // [first, last); and single texts without one (names, displacements,
  // texts made by snprintf) after their lead.
  struct Piece : StepPiece {
    Cell cell = Cell::kLine;
    std::string lead;
  };

  void Add(const Field& field, size_t index);
  void WriteUnbounded(const Piece& piece, const RowView& view, BlockWriter* out);

  TextMode mode_;
  size_t count_ = 0;  // fields written
  TextSteps steps_;
  std::vector<Piece> pieces_;
  RowNames names_;
  std::string text_;  // a value text before it is quoted or escaped
  std::string cell_;  // the same as a cell
};

}  // namespace kestrin

#endif  // KESTRIN_TEXT_ROW_TEXT_H

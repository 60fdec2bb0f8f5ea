// ColumnText: a field's texts, prepared once so that writing them for a row
// costs little more than copying them.
//
// A field whose text depends only on its own byte gets a table of the texts
// of all 256 values, each made by snprintf of the field's format. Wider
// integers and fixed-point values (a scale of 0.1, 0.01 or 0.001 shown with
// as many decimals) are written by ColumnFormat from the integer; names and
// the other derived texts are assembled from prepared pieces. What none of
// these covers goes to snprintf row by row, so every text is printf's.
#ifndef KESTRIN_TEXT_COLUMN_TEXT_H
#define KESTRIN_TEXT_COLUMN_TEXT_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/column_format.h"
#include "fields/field.h"
#include "text/field_text.h"
#include "text/text_steps.h"
#include "platform/block_writer.h"

namespace kestrin {

class ColumnText {
 public:
  explicit ColumnText(const Field& field);

  const Field& field() const { return *field_; }

  // What AppendLineText and AppendValueText append (see field_text.h).
  void AppendLine(const RowView& view, std::string* line) const;
  void AppendValue(const RowView& view, std::string* out) const;

  // For writing a line straight into a buffer: the room WriteLine needs at
  // p (a little more than the longest text), or 0 when the text has no
  // bound (names, texts made by snprintf, catalogued fields): then only
  // AppendLine serves. WriteLine writes what AppendLine appends and returns
  // the end of it.
  size_t line_room() const { return line_room_; }
  char* WriteLine(const RowView& view, char* p) const;

  // The same for the bare value text: value_room() is 0 where only
  // AppendValue serves (names, displacements, texts made by snprintf).
  size_t value_room() const { return value_room_; }
  char* WriteValue(const RowView& view, char* p) const;

  // A name padded as the line's format says (or the text after the
  // torque), written into out; false (and nothing written) when the field
  // is no such name or its format goes to snprintf: then AppendLine serves.
  bool WriteLineName(const RowView& view, BlockWriter* out) const;

  // The line text (or the value text) as a step of TextSteps: one of its
  // direct kinds where the text is one, else a step that calls WriteLine
  // (WriteValue). Only for texts with a room.
  TextStep Step(bool line) const;
  // The integer a kInteger text shows for the row.
  int64_t IntegerOf(const RowView& view) const;

 private:
  // How a text is made.
  enum class Way : uint8_t {
    kNothing,       // no text (a field without a format, on the line)
    kTable,         // looked up by the field's byte
    kInteger,       // the shown integer through the format
    kFixed,         // the stored value less the bias, as units of the scale
    kDouble,        // the scaled value through snprintf
    kName,          // the name padded as the format says
    kTrimmedName,   // the trimmed name
    kAfterTorque,   // "/" and the name in its eight places
    kDisplacement,  // the displacement text, untrimmed on the line
    kTrimmedDisplacement,
  };

  // Texts of the 256 values of a byte, each in a slot of `stride` bytes
  // whose last byte holds its length, so that a text is copied as one
  // block of a fixed size.
  struct Table {
    std::vector<char> slots;
    size_t stride = 0;

    const char* Slot(uint8_t v) const { return slots.data() + v * stride; }
    std::string_view Of(uint8_t v) const {
      return std::string_view(Slot(v), static_cast<uint8_t>(Slot(v)[stride - 1]));
    }
  };

  int64_t Stored(const RowView& view) const { return StoredValue(*field_, view); }
  void Append(Way way, const ColumnFormat& format, const Table& table, const RowView& view,
              std::string* out) const;
  bool Fill(Way way, const ColumnFormat& format, bool line, Table* table) const;

  const Field* field_;
  size_t offset_;     // of the field's bytes in the row
  int decimals_ = 0;  // kFixed: of the scale
  int64_t bias_ = 0;  // kFixed: integer bias
  ColumnFormat line_format_;
  ColumnFormat value_format_;
  Way line_way_ = Way::kNothing;
  Way value_way_ = Way::kNothing;
  Table line_table_;
  Table value_table_;
  // A relative value's texts by its byte v and its base byte b: slot
  // v - b + 255 for v > 0 (0 to 510), slot 511 for v = 0. Empty where the
  // field is no relative byte or its text has no bound.
  Table line_relative_;
  Table value_relative_;
  bool FillRelative(const ColumnFormat& format, Table* table) const;
  size_t line_room_ = 0;
  size_t value_room_ = 0;
};

// The field's ColumnText, made on its first use in the calling thread and
// kept for the thread's life (a few KiB per byte field).
const ColumnText& ColumnTextOf(const Field& field);

}  // namespace kestrin

#endif  // KESTRIN_TEXT_COLUMN_TEXT_H

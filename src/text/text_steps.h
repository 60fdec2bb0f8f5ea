// TextSteps: the texts of a run of columns (a line's columns, a CSV row's
// values, a JSON row's members) as a flat list of steps, written for a row
// in one loop without a call per column.
//
// Each step is one column's text (see ColumnText), optionally led and
// followed by a literal (a CSV comma, a JSON key and quotes). The common
// kinds are written straight from the row's bytes: a byte looked up in the
// column's table of 256 texts, a word as four upper-case hexadecimal digits
// set into a prepared pattern, the row number likewise, an int32 as a fixed-
// point number, an integer through its ColumnFormat. Every other column is
// a step that calls its ColumnText, so every text is the one ColumnText
// writes.
//
// A row too short for the bytes the steps read (the last rows of a split,
// whose fields reach past the data) is written through ColumnText for every
// column, whose reads are bounds-checked and give zeros past the end.
#ifndef KESTRIN_TEXT_TEXT_STEPS_H
#define KESTRIN_TEXT_TEXT_STEPS_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fields/field_kind.h"
#include "platform/block_writer.h"

namespace kestrin {

class ColumnText;
class ColumnFormat;

struct TextStep {
  enum class Op : uint8_t {
    kTable,      // the byte at offset through table (slots of stride bytes, the last one the length)
    kHexWord,    // pattern with the word at offset as four digits at digits_at
    kHexNumber,  // the same for the row number below 0x10000; format above it
    kFixed,      // the int32 at offset less bias through format's fixed point
    kInteger,    // the byte, word or int32 at offset through format
    kColumn,     // the ColumnText's own writing
    kRelative,   // the byte at offset less the byte at base_offset through table (see ColumnText)
    // Numbers right-aligned in a width of at most 16 between literals of
    // at most 16 bytes (no flags), written here without a call to format:
    kPlainFixed,    // the int32 at offset less bias as a fixed-point number with `decimals`
    kPlainDecimal,  // the byte, word or int32 at offset in decimal (an int unless long_long)
    // A value computed from the row (hp from ps, a decimal times its
    // factor, ...), as the ColumnText works it out:
    kShownInteger,  // through format
    kPlainShown,    // in decimal, as kPlainDecimal
  };
  Op op = Op::kColumn;
  Width width = Width::kNone;  // kInteger: of the field
  uint32_t offset = 0;         // of the field's bytes in the row
  uint32_t base_offset = 0;    // kRelative: of the base byte
  const char* table = nullptr;
  uint32_t stride = 0;
  char pattern[16] = {};
  uint8_t digits_at = 0;
  uint8_t pattern_size = 0;
  bool widens = false;  // kHexNumber: the four digits are the format's width, so
                        // a larger number takes as many more as it needs
  const ColumnFormat* format = nullptr;
  int64_t bias = 0;
  uint8_t decimals = 0;    // kPlainFixed: digits after the point (1 to 18)
  uint64_t unit = 1;       // kPlainFixed: 10^decimals
  bool long_long = false;  // kPlainDecimal: the value is a long long, else an int
  // kPlain*: the format's width and its literals, each padded with zeros to
  // 16 bytes so that it is copied as one block.
  uint8_t width_of_number = 0;
  uint8_t prefix_size = 0;
  uint8_t suffix_size = 0;
  char prefix[16] = {};
  char suffix[16] = {};
  const ColumnText* text = nullptr;  // every step: the column it writes
  bool line = true;                  // the line's text, else the bare value text
  bool lead = false;                 // a literal goes before the text (else the text holds it)
  bool trail = false;                // a literal goes after it (likewise)
  size_t room = 0;                   // most bytes the text needs at p (its own room)
};

class TextSteps {
 public:
  // Adds the line or value text of column (which must have a room for it:
  // ColumnText::line_room or value_room), led and followed by the literals.
  void Add(const ColumnText& column, bool line, std::string_view lead = {}, std::string_view trail = {});

  size_t size() const { return steps_.size(); }

  // The room Write needs for steps [first, last): their rooms and literals.
  size_t Room(size_t first, size_t last) const;

  // Writes the texts of steps [first, last) for the row at p; returns the
  // end. p has Room(first, last) bytes.
  char* Write(const RowView& view, size_t first, size_t last, char* p) const;

 private:
  // A literal's text, padded with zeros to at least a block of 32 bytes.
  struct Literal {
    std::string text;
    size_t size = 0;
  };

  static char* PutLiteral(const Literal& literal, char* p);
  char* WriteChecked(const RowView& view, size_t first, size_t last, char* p) const;

  // Makes a table step carry its literals in its slots (and in the
  // narrowest slots that hold them), and a word pattern likewise, where
  // they fit: then the step writes its whole text as one block (a CSV
  // value with its comma, a JSON value with its key). Returns whether the
  // literals were taken in.
  bool TakeLiterals(TextStep* step, std::string_view lead, std::string_view trail);
  // The slots of a table of this stride, shared with an equal one made
  // before.
  const char* SharedTable(std::vector<char> slots);

  // A table step that writes nothing but its slot, in the few bytes the
  // loop over a streak of them needs.
  struct Slot {
    uint32_t offset;
    const char* table;
  };
  // Whether the step is one; its stride then is 8, 16 or 32.
  static bool IsBareSlot(const TextStep& step);
  // Writes slots [first, last) of slots_ (all of this stride) for row.
  template <size_t kStride>
  static char* PutSlots(const Slot* first, const Slot* last, const uint8_t* row, char* p);

  std::vector<TextStep> steps_;
  // Per step: its Slot, and for a bare slot the number of bare slots of its
  // stride that follow from it on (itself included), written in one loop.
  std::vector<Slot> slots_;
  std::vector<uint32_t> streaks_;
  std::vector<Literal> leads_;
  std::vector<Literal> trails_;
  std::vector<size_t> rooms_;  // per step: the room of either way of writing it
  // Tables made by TakeLiterals; shared so that copies of the steps keep
  // pointing at live slots.
  std::vector<std::shared_ptr<const std::vector<char>>> tables_;
  size_t reach_ = 0;  // bytes from the row's start the fast steps read
};

// A row in pieces: runs of texts with a bound, written straight into the
// block as steps [first, last) of one TextSteps, and between them single
// texts without one (unbounded), which their writer makes its own way.
// Writers derive their piece from it to add what an unbounded text needs.
struct StepPiece {
  size_t first = 0;
  size_t last = 0;
  size_t room = 0;  // a run's: its steps' Room
  const ColumnText* unbounded = nullptr;
};

// Adds the text as a step of the run at the end of pieces, which it starts
// where the last piece is an unbounded text or there is none.
template <typename Piece>
void AddToRun(TextSteps* steps, std::vector<Piece>* pieces, const ColumnText& text, bool line,
              std::string_view lead = {}, std::string_view trail = {}) {
  if (pieces->empty() || pieces->back().unbounded != nullptr) {
    Piece piece;
    piece.first = steps->size();
    pieces->push_back(std::move(piece));
  }
  steps->Add(text, line, lead, trail);
  pieces->back().last = steps->size();
}

// Sets every run's room, once all its steps are added.
template <typename Piece>
void SetRunRooms(const TextSteps& steps, std::vector<Piece>* pieces) {
  for (Piece& piece : *pieces) {
    if (piece.unbounded == nullptr) piece.room = steps.Room(piece.first, piece.last);
  }
}

// Writes a run's texts for the row straight into out.
inline void WriteRun(const TextSteps& steps, const StepPiece& run, const RowView& view, BlockWriter* out) {
  out->Advance(steps.Write(view, run.first, run.last, out->Room(run.room)));
}

}  // namespace kestrin

#endif  // KESTRIN_TEXT_TEXT_STEPS_H

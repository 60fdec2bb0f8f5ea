// Writes the field reference (docs/fields.md) from the field tables: per
// category table every field with its name, offset, width, how it is shown,
// whether it is derived, and the row length that holds it.
//
//   field_reference OUTPUT        writes the reference to OUTPUT
//   field_reference --check FILE  exit 1 when FILE differs from the reference
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "fields/field.h"
#include "fields/field_kind.h"
#include "fields/split_table.h"
#include "fields/table_fields.h"

namespace kestrin {
namespace {

// Makes a table cell in code style. A bar gets a backslash even between backquotes, since a bare
// one would end the cell there: `a|b` comes out as `a\|b`.
std::string Code(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    if (c == '|') escaped += "\\";
    escaped += c;
  }
  return "`" + escaped + "`";
}

// Plain text in a table cell: bars escaped, "-" for nothing.
std::string Cell(const std::string& text) {
  if (text.empty()) return "-";
  std::string escaped;
  for (char c : text) {
    if (c == '|') escaped += "\\";
    escaped += c;
  }
  return escaped;
}

// Builds the whole document in memory, so that writing and checking in main work from the same
// bytes. Sections follow the order of kSplitTable, and rows the order that TableFields gives.
std::string Reference() {
  std::ostringstream out;
  out << "# Field reference\n\n"
         "The named fields of every category table: the columns of `kestrin-cli export` (CSV\n"
         "header, JSON keys), in the order of the table. Generated from the field tables by\n"
         "`tools/field_reference.cc`; `cmake --build BUILD --target fields_doc` writes it anew,\n"
         "and a test fails when this file differs from what the tool writes.\n\n"
         "- **Offset**: the field's first byte in the row (its bytes are little-endian);\n"
         "  `-` for the row number, which isn't stored in the row.\n"
         "- **Width**: `byte` (unsigned), `word` (unsigned 16 bits), `int32` (signed 32 bits).\n"
         "- **Shown**: how the value is written (the JSON field list's `shown` in brackets).\n"
         "- **Derived**: computed from a stored field (named in *Shown*); import never writes\n"
         "  it. Every byte a line reads is held by exactly one stored field.\n"
         "- **Line format**: the printf format of the field in construct's text line, labels\n"
         "  included; `-` when the line shows the field only through a derived one.\n"
         "- **Row length**: the fewest words per row (`[lengths]`) that hold the field\n"
         "  inside its own row; with a shorter row it reads on into the next row.\n"
         "- **In the line**: how the line groups the field with others. A name `GROUP.N`\n"
         "  is the N-th value the line shows in its group, which may show its bytes in\n"
         "  another order than the row holds them (the suspension's `fSR 3.5 2.1/5.0` shows\n"
         "  byte 31 first, then bytes 29 and 30); a name `ofsNN` is named after its place;\n"
         "  a stored field behind a derived one (`name1.idx` behind `name1`) says so.\n";
  for (size_t i = 0; i < kSplitCount; ++i) {
    const SplitInfo& split = kSplitTable[i];
    // The newline in front ends the list or table before it with a blank line, and the two behind
    // the heading set the table apart from it. The header, the rule below it and the row written
    // in the loop must keep the same eight columns.
    out << "\n## Split " << split.number << ": `" << TableName(split) << "` (`" << split.text_file_name << "`)\n\n"
        << "| Field | Offset | Width | Shown | Derived | Line format | Row length | In the line |\n"
        << "|---|---|---|---|---|---|---|---|\n";
    // Kept as a whole list because PlaceInWords needs a field's neighbours as well as the field.
    const std::vector<const Field*> fields = TableFields(split);
    for (const Field* field : fields) {
      // A negative offset marks a value that isn't stored in the row. The format may be null, so
      // it is tested before Code makes a string of it.
      out << "| " << Code(field->name) << " | " << (field->offset < 0 ? "-" : std::to_string(field->offset))
          << " | " << WidthName(field->width) << " | " << ValueInWords(*field) << " (" << ShownName(field->shown)
          << ") | " << (IsDerived(*field) ? "yes" : "no") << " | "
          << (field->format ? Code(field->format) : "-") << " | " << RowLengthHolding(*field) << " | "
          << Cell(PlaceInWords(*field, fields)) << " |\n";
    }
  }
  return out.str();
}

}  // namespace
}  // namespace kestrin

// Exits with 0 when the reference was written or the checked file equals it, 1 when the file
// differs or can't be written, and 2 on wrong arguments.
int main(int argc, char** argv) {
  const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
  if (!check && argc != 2) {
    std::fprintf(stderr, "usage: field_reference OUTPUT | field_reference --check FILE\n");
    return 2;
  }
  const std::string reference = kestrin::Reference();
  // The file is the last argument in both forms: argv[1] when writing, argv[2] after --check.
  const char* path = argv[argc - 1];
  if (check) {
    // Binary, so that differing line ends count as a difference on Windows too. A file that can't
    // be opened reads as empty and so fails the comparison.
    std::ifstream in(path, std::ios::binary);
    const std::string current((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (current == reference) return 0;
    std::fprintf(stderr, "%s differs from the field tables: write it anew with the target fields_doc\n", path);
    return 1;
  }
  // Binary keeps the line ends as a plain \n on every platform, which the byte comparison of
  // --check relies on.
  std::ofstream out(path, std::ios::binary);
  out << reference;
  // Closed before the test because buffered bytes may only reach the disk here, and a failure then
  // still sets the stream's state. A failed open shows up in the same test.
  out.close();
  if (!out) {
    std::fprintf(stderr, "%s - File Write Error\n", path);
    return 1;
  }
  return 0;
}

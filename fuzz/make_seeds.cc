// Writes the seed inputs of the fuzz targets, one folder per target below
// the given folder: small hand-built files that reach every branch of their
// parser, and, when a sample data set is given, its files and each of its
// category splits as a construct input.
//
//   kestrin_fuzz_seeds SEEDS_FOLDER [SAMPLE_FOLDER]
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "text/field_text.h"
#include "fields/field_kind.h"
#include "fields/split_table.h"
#include "fields/table_fields.h"
#include "platform/byte_buffer.h"
#include "platform/byte_reader.h"
#include "platform/input_file.h"
#include "settings/settings.h"

#include <zip.h>

namespace {

using Bytes = std::vector<uint8_t>;

void PutU16(Bytes* b, uint16_t v) {
  b->push_back(static_cast<uint8_t>(v & 0xFF));
  b->push_back(static_cast<uint8_t>(v >> 8));
}
// Low half first, so with PutU16 the bytes come out little-endian: 0x12345678 is stored as 78 56
// 34 12.
void PutU32(Bytes* b, uint32_t v) {
  PutU16(b, static_cast<uint16_t>(v & 0xFFFF));
  PutU16(b, static_cast<uint16_t>(v >> 16));
}
void Append(Bytes* b, const Bytes& more) { b->insert(b->end(), more.begin(), more.end()); }

// A container of the given pieces, stored one behind the other after the table.
Bytes Container(const std::vector<Bytes>& pieces) {
  Bytes file = {'G', 'T', 'D', 'T', 'l', 0};
  // The header field holds twice the number of pieces, so three pieces store 6. The count has to
  // stay below 32768 to fit the 16 bits.
  PutU16(&file, static_cast<uint16_t>(2 * pieces.size()));
  // The first piece starts right behind the 8-byte header and the 8-byte entries. Three pieces of
  // 24, 25 and 0 bytes get the offsets 32, 56 and 81, and the file ends at 81.
  uint32_t offset = static_cast<uint32_t>(8 + 8 * pieces.size());
  for (const Bytes& piece : pieces) {
    PutU32(&file, offset);
    PutU32(&file, static_cast<uint32_t>(piece.size()));
    offset += static_cast<uint32_t>(piece.size());
  }
  for (const Bytes& piece : pieces) Append(&file, piece);
  return file;
}

// Bytes that count up from start and wrap after 255, so each shows its place in the piece: 256
// bytes from 3 run to 255 and end with 0, 1, 2.
Bytes Counting(size_t n, uint8_t start) {
  Bytes b;
  for (size_t i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(start + i));
  return b;
}

// A text piece: the count, then length byte, text, zero byte per record.
Bytes TextPiece(const std::vector<std::string>& texts) {
  Bytes b;
  PutU16(&b, static_cast<uint16_t>(texts.size()));
  for (const std::string& t : texts) {
    // The length has one byte, so a text may have at most 255 characters. A zero inside the text
    // is kept, since the length comes from size() and not from a terminator.
    b.push_back(static_cast<uint8_t>(t.size()));
    b.insert(b.end(), t.begin(), t.end());
    b.push_back(0);
  }
  return b;
}

// A string database: end offset, "WSDB", two unused bytes, records of
// 16-bit units with one more unit behind each.
Bytes Database(const std::vector<std::u16string>& strings) {
  // The records are built first because the header in front of them needs their total size. The
  // end offset counts from the start of the file: one string of 3 units takes 2 + 6 + 2 bytes,
  // which gives 10 + 10 = 20.
  Bytes records;
  for (const std::u16string& s : strings) {
    PutU16(&records, static_cast<uint16_t>(s.size()));
    for (char16_t c : s) PutU16(&records, static_cast<uint16_t>(c));
    PutU16(&records, 0);
  }
  Bytes file;
  PutU32(&file, static_cast<uint32_t>(10 + records.size()));
  file.insert(file.end(), {'W', 'S', 'D', 'B', 0, 0});
  Append(&file, records);
  return file;
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// String pack input: the line-end choice, two edits (line, length, text),
// the template database.
Bytes StringPackInput(uint8_t line_end, uint8_t line1, const std::string& text1, uint8_t line2,
                      const std::string& text2, const Bytes& database) {
  Bytes b = {line_end};
  for (const auto& [line, text] : {std::pair<uint8_t, std::string>{line1, text1}, {line2, text2}}) {
    b.push_back(line);
    // Each edit's text is limited to 255 characters by its length byte. An empty text still writes
    // its line and a length of 0, so there are two edits in front of the database whatever the
    // texts are.
    b.push_back(static_cast<uint8_t>(text.size()));
    b.insert(b.end(), text.begin(), text.end());
  }
  Append(&b, database);
  return b;
}

Bytes WithRowLength(int32_t row_length, const Bytes& rest) {
  Bytes b;
  // The cast keeps the bit pattern, so a negative row length would be stored in two's complement.
  PutU32(&b, static_cast<uint32_t>(row_length));
  Append(&b, rest);
  return b;
}

// Construct input: row length, selector, string list size and text, split.
Bytes ConstructInput(int32_t row_length, uint8_t selector, const std::string& strings, const Bytes& split) {
  // The order and widths must match what construct_fuzzer.cc cuts off the front: I32, U8, then two
  // bytes of size, low byte first. The size has 16 bits, so strings may hold at most 65535 bytes,
  // or the split would start at the wrong place.
  Bytes b;
  PutU32(&b, static_cast<uint32_t>(row_length));
  b.push_back(selector);
  PutU16(&b, static_cast<uint16_t>(strings.size()));
  b.insert(b.end(), strings.begin(), strings.end());
  Append(&b, split);
  return b;
}

// The table reader's input: a selector byte (0: CSV, 1: JSON) and the
// table of split 19 as the export writes it, for the split the fuzz target
// imports into (two rows of 38 words, byte i = i * 7 + 3).
Bytes TableSeed(bool json) {
  // These bytes must equal those of FuzzedSplitBytes, or the seed would no longer be an export of
  // the split it is imported into. The values wrap at 256: byte 36 is 255 and byte 37 is 6.
  Bytes split(2 * 2 * 38);
  for (size_t i = 0; i < split.size(); ++i) split[i] = static_cast<uint8_t>((i * 7 + 3) & 0xFF);
  const kestrin::SplitInfo& info = *kestrin::FindSplit(19);
  const std::vector<const kestrin::Field*> fields = kestrin::TableFields(info);
  std::string text;
  if (json) {
    // The JSON rows name their fields themselves, so the field list can stay empty. In the CSV the
    // names stand once, in the header line, in the same order as the values below.
    text = "{\n  \"split\": 19,\n  \"table\": \"susp\",\n  \"row_length\": 38,\n  \"fields\": [],\n  \"rows\": [\n";
  } else {
    for (size_t f = 0; f < fields.size(); ++f) text += (f ? "," : "") + std::string(fields[f]->name);
    text += "\r\n";
  }
  const kestrin::ByteReader data(split.data(), split.size());
  for (size_t r = 0; r < 2; ++r) {
    kestrin::RowView view;
    // A row is 38 words of 2 bytes, so row 1 starts at byte 76.
    view.row = data.From(r * 76);
    view.number = r;
    if (json) text += "    {";
    for (size_t f = 0; f < fields.size(); ++f) {
      const std::string value = kestrin::ValueText(*fields[f], view);
      if (json) {
        text += (f ? ", \"" : "\"") + std::string(fields[f]->name) + "\": ";
        // Numbers stand bare and other values in quotes. Names and values go in without escaping,
        // here and in the CSV, so they must not hold characters that the format treats as its own.
        text += kestrin::ValueFormOf(*fields[f]) == kestrin::ValueForm::kNumber ? value : "\"" + value + "\"";
      } else {
        text += (f ? "," : "") + value;
      }
    }
    // JSON wants a comma between rows but none after the last, and r == 0 tells them apart only
    // because there are exactly two rows.
    text += json ? (r == 0 ? "},\n" : "}\n") : "\r\n";
  }
  if (json) text += "  ]\n}\n";
  // The selector takes index 0, so the table's text starts at index 1; main relies on this when it
  // changes the CSV.
  Bytes b = {static_cast<uint8_t>(json ? 1 : 0)};
  b.insert(b.end(), text.begin(), text.end());
  return b;
}

// A workbook of the split that TableSeed exports, as a spreadsheet saves
// one: shared strings for the header, numbers and inline strings below it,
// a date format among the styles, the sheet of row lengths. Its parts are
// stored, not deflated, so that the fuzzer's changes reach the XML.
bool WriteWorkbookSeed(const std::filesystem::path& folder, const std::string& name) {
  Bytes split(2 * 2 * 38);
  for (size_t i = 0; i < split.size(); ++i) split[i] = static_cast<uint8_t>((i * 7 + 3) & 0xFF);
  const std::vector<const kestrin::Field*> fields = kestrin::TableFields(*kestrin::FindSplit(19));
  std::string shared = R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";
  std::string sheet = R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1">)";
  for (size_t f = 0; f < fields.size(); ++f) {
    shared += "<si><t>" + std::string(fields[f]->name) + "</t></si>";
    // A cell of type s holds an index into the shared strings, not text. Both lists grow in the
    // same loop, so cell f points at the name of field f.
    sheet += "<c t=\"s\"><v>" + std::to_string(f) + "</v></c>";
  }
  sheet += "</row>";
  const kestrin::ByteReader data(split.data(), split.size());
  for (size_t r = 0; r < 2; ++r) {
    kestrin::RowView view;
    view.row = data.From(r * 76);
    view.number = r;
    // Sheet rows count from 1 and the header is row 1, so data row 0 becomes row 2.
    sheet += "<row r=\"" + std::to_string(r + 2) + "\">";
    for (const kestrin::Field* field : fields) {
      const std::string value = kestrin::ValueText(*field, view);
      if (kestrin::ValueFormOf(*field) == kestrin::ValueForm::kNumber) {
        // Style 1 is the second xf of the styles part, which uses the custom format 164, "0.000".
        // Style indexes count from 0.
        sheet += "<c s=\"1\"><v>" + value + "</v></c>";
      } else {
        sheet += "<c t=\"inlineStr\"><is><t>" + value + "</t></is></c>";
      }
    }
    sheet += "</row>";
  }
  sheet += "</sheetData></worksheet>";
  shared += "</sst>";
  // The parts refer to each other by name and id: the workbook's rId1 and rId2 lead through its
  // relationships to sheet1 and sheet2. The second sheet's row (susp, 19, 38, 2) repeats the split
  // number, row length and row count used above, so it has to change with them. Format 14 in the
  // third xf is a built-in date format, which no cell here uses.
  const std::vector<std::pair<std::string, std::string>> parts = {
      {"_rels/.rels",
       R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
       R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
      {"xl/workbook.xml",
       R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
       R"(<sheets><sheet name="susp" sheetId="1" r:id="rId1"/><sheet name="kestrin" sheetId="2" r:id="rId2"/></sheets></workbook>)"},
      {"xl/_rels/workbook.xml.rels",
       R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
       R"(<Relationship Id="rId1" Type="w" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="w" Target="worksheets/sheet2.xml"/></Relationships>)"},
      {"xl/styles.xml",
       R"(<?xml version="1.0"?><styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><numFmts><numFmt numFmtId="164" formatCode="0.000"/></numFmts>)"
       R"(<cellXfs><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="14"/></cellXfs></styleSheet>)"},
      {"xl/sharedStrings.xml", shared},
      {"xl/worksheets/sheet1.xml", sheet},
      {"xl/worksheets/sheet2.xml",
       R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
       R"(<row r="1"><c t="inlineStr"><is><t>table</t></is></c></row><row r="2"><c t="inlineStr"><is><t>susp</t></is></c><c><v>19</v></c><c><v>38</v></c><c><v>2</v></c></row>)"
       R"(</sheetData></worksheet>)"},
  };
  // The zip library creates the file but not its folders. This overload throws when a folder can't
  // be made, as it does in Write, so such a failure doesn't come back as false.
  std::filesystem::create_directories(folder);
  zipFile zip = zipOpen64((folder / name).string().c_str(), APPEND_STATUS_CREATE);
  if (zip == nullptr) return false;
  bool ok = true;
  for (const auto& part : parts) {
    // A zeroed info gives every part the same fixed time, so the archive doesn't change with the
    // moment it is made.
    zip_fileinfo info = {};
    ok &= zipOpenNewFileInZip64(zip, part.first.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0) == ZIP_OK;
    ok &= zipWriteInFileInZip(zip, part.second.data(), static_cast<unsigned>(part.second.size())) == ZIP_OK;
    ok &= zipCloseFileInZip(zip) == ZIP_OK;
  }
  // The close writes the archive's directory and frees the handle, so it is called before ok is
  // looked at, even when a part has failed.
  return zipClose(zip, nullptr) == ZIP_OK && ok;
}

bool Write(const std::filesystem::path& folder, const std::string& name, const Bytes& bytes) {
  std::filesystem::create_directories(folder);
  std::FILE* f = std::fopen((folder / name).string().c_str(), "wb");
  if (!f) return false;
  // An empty vector may have a null data pointer, so fwrite is skipped and the result is an empty
  // file, which counts as success.
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

Bytes ReadAll(const std::filesystem::path& path) {
  kestrin::ByteBuffer buffer;
  // An unreadable file and an empty one both give an empty result. WriteSampleSeeds treats the two
  // alike, as a missing part of the sample.
  if (kestrin::ReadWholeFile(path.string(), &buffer) != kestrin::ReadResult::kOk) return {};
  return Bytes(buffer.data(), buffer.data() + buffer.size());
}

// The sample's files as seeds of their targets, and each category split of
// its container behind its row length and the sample's names.
bool WriteSampleSeeds(const std::filesystem::path& out, const std::filesystem::path& sample) {
  const Bytes container = ReadAll(sample / "gtmode_data.dat");
  const Bytes dev = ReadAll(sample / "gtmode_data_dev.dat");
  const Bytes database = ReadAll(sample / "jpn_unistrdb.dat");
  const Bytes ini = ReadAll(sample / "Kestrin.ini");
  // All four files are needed: if one is absent or empty, no sample seed is written at all.
  if (container.empty() || dev.empty() || database.empty() || ini.empty()) return false;
  kestrin::Settings settings;
  kestrin::LoadSettings((sample / "Kestrin.ini").string(), &settings);

  bool ok = true;
  ok &= Write(out / "split", "sample_container", WithRowLength(settings.default_row_length, container));
  ok &= Write(out / "split", "sample_dev_container", WithRowLength(settings.default_row_length, dev));
  ok &= Write(out / "devtext", "sample_dev_container", dev);
  ok &= Write(out / "strings", "sample_database", database);
  ok &= Write(out / "string_pack", "sample_database", StringPackInput(0, 1, "Renamed Coupe", 7, "", database));
  ok &= Write(out / "settings", "sample_settings", ini);

  // The names as a string list would hold them: low bytes, one per line.
  std::string names;
  const kestrin::ByteReader db(database.data(), database.size());
  // Records start behind the 10-byte header. The end offset is compared as a signed 64-bit number,
  // so a negative one ends the loop at once instead of passing for a huge size. The names stop
  // growing at 60000 bytes to fit the 16-bit size in ConstructInput, which leaves 5536 bytes for
  // the last name and its line end.
  for (size_t r = 10; db.Has(r, 2) && static_cast<int64_t>(r) < db.I32(0) && names.size() < 60000;) {
    const int n = db.I16(r) > 0 ? db.I16(r) : 0;
    // Only the low byte of each unit is taken, so U+3042 becomes 0x42, and the name ends at the
    // first low byte of zero.
    for (int u = 0; u < n && db.U8(r + 2 + 2 * static_cast<size_t>(u)) != 0; ++u) {
      names.push_back(static_cast<char>(db.U8(r + 2 + 2 * static_cast<size_t>(u))));
    }
    names += "\r\n";
    // The step follows the stored count, not the place where the text ended: 2 bytes of count, 2
    // per unit and 2 for the unit behind. A count of 3 moves on by 10 bytes, and a negative count,
    // taken as 0, still moves on by 4.
    r += 2 * static_cast<size_t>(n) + 4;
  }
  const kestrin::ByteReader file(container.data(), container.size());
  for (size_t i = 0; i < kestrin::kSplitCount; ++i) {
    const int number = kestrin::kSplitTable[i].number;
    // The header fills the first 8 bytes, so the entry of piece 1 is at 8 and that of piece 7 at
    // 56.
    const size_t entry = 8 * static_cast<size_t>(number);
    // The entry itself is checked before its offset and length are read from it. A split that the
    // container lacks is passed over and doesn't count as a failure.
    if (!file.Has(entry, 8) || !file.Has(file.U32(entry), file.U32(entry + 4))) continue;
    const Bytes split(container.begin() + file.U32(entry), container.begin() + file.U32(entry) + file.U32(entry + 4));
    // Set beforehand, so that the seed has a defined row length even if the lookup stores none.
    int32_t row_length = 6;
    settings.LookUpRowLength(number, &row_length);
    // The selector is the position in kSplitTable, not the split number. The fuzzer takes it
    // modulo kSplitCount, so a position comes back unchanged and the bytes reach the split they
    // were cut from.
    ok &= Write(out / "construct", "sample_split_" + std::to_string(number),
                ConstructInput(row_length, static_cast<uint8_t>(i), names, split));
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s SEEDS_FOLDER [SAMPLE_FOLDER]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path out = argv[1];
  bool ok = true;

  // At 6 words a row has 12 bytes, so the pieces are two whole rows, two rows and an odd byte, and
  // nothing.
  const Bytes three = Container({Counting(24, 0), Counting(25, 0x40), Bytes()});
  ok &= Write(out / "split", "three_pieces_6", WithRowLength(6, three));
  ok &= Write(out / "split", "three_pieces_1", WithRowLength(1, three));
  ok &= Write(out / "split", "three_pieces_0", WithRowLength(0, three));
  // A row of 200 words takes 400 bytes, so these 7 bytes never fill one, and the file ends on an
  // odd byte.
  ok &= Write(out / "split", "odd_piece_at_end_200", WithRowLength(200, Container({Counting(7, 1)})));
  ok &= Write(out / "split", "no_pieces", WithRowLength(6, Container({})));

  // The explicit length keeps the zero in the third text; built from the bare literal, the string
  // would end at X.
  const Bytes texts = TextPiece({"ABC", "", std::string("X\0Y", 3), "a longer line of text"});
  ok &= Write(out / "devtext", "two_pieces", Container({texts, TextPiece({"one"})}));
  // This piece isn't empty in bytes: it holds the 2-byte count, which is 0.
  ok &= Write(out / "devtext", "empty_piece", Container({TextPiece({})}));

  ok &= Write(out / "strings", "three", Database({u"ABC", u"", u"A\u0000B"}));
  ok &= Write(out / "strings", "high_bytes", Database({u"\u3042\u0041", u"name"}));
  // The first edit is longer than the two units it replaces, and the second empties its line. The
  // unit 0x0D0A has a line-break code in each of its bytes.
  ok &= Write(out / "string_pack", "high_bytes_longer",
              StringPackInput(0, 0, "a longer name", 1, "", Database({u"\u3042\u0041", u"name", u"\u0d0a"})));
  ok &= Write(out / "string_pack", "line_break_and_zero",
              StringPackInput(1, 2, "x\ny", 0, std::string("a\0b", 3), Database({u"ABC", u"", u"A\u0000B"})));

  ok &= Write(out / "settings", "full",
              Text("[globals]\r\nGTDTName=a.dat\r\nWSDBName=b.dat\r\ndevName=c.dat\r\nResultNameBase=Base\r\n"
                   "[lengths]\r\n0=6\r\n1=4\r\n7=28\r\n31=40\r\n"));
  // Covers the less plain spellings: a capital in the section name, bare line feeds, hexadecimal
  // with $ and in quotes with 0x, a comment and a negative length.
  ok &= Write(out / "settings", "hex_and_quotes", Text("[Lengths]\n0=$1C\n2=\"0x10\"\n; comment\n3=-5\n"));
  ok &= Write(out / "settings", "bad_length", Text("[lengths]\n0=abc\n5=1.5\n"));

  const std::string names = "ALPHA\r\nBETA\r\n GAMMA \r\n";
  // Selector 0xFF hands the bytes to every split. At 28 words a row has 56 bytes, so 256 bytes
  // make 4 whole rows and leave 32 over.
  ok &= Write(out / "construct", "all_splits_28", ConstructInput(28, 0xFF, names, Counting(256, 3)));
  // At 40 words a row has 80 bytes, so this split has 3 whole rows and the next seed's has 2.
  ok &= Write(out / "construct", "split_7_40", ConstructInput(40, 5, names, Counting(240, 0)));
  ok &= Write(out / "construct", "split_31_40", ConstructInput(40, 25, names, Counting(160, 0x80)));
  ok &= Write(out / "construct", "short_rows_2", ConstructInput(2, 0xFF, names, Counting(40, 9)));

  const Bytes csv_table = TableSeed(false);
  const Bytes json_table = TableSeed(true);
  ok &= Write(out / "table_reader", "susp_csv", csv_table);
  ok &= Write(out / "table_reader", "susp_json", json_table);
  // Behind the selector come a byte order mark, a header with a doubled quote that ends in a bare
  // line feed, a quoted field with a line break inside, a number with an exponent, and a quote
  // that is never closed.
  ok &= Write(out / "table_reader", "quotes_and_bom",
              Bytes{0, 0xEF, 0xBB, 0xBF, 'r', 'o', 'w', ',', '"', 'a', '"', '"', 'b', '"', '\n', '"', 'x', '\r', '\n',
                    'y', '"', ',', '1', 'E', '+', '0', '5', '\r', '\n', '"', 'o', 'p', 'e', 'n'});
  // The CSV table as a spreadsheet with decimal commas saves it, and with
  // its rows in another order.
  Bytes semicolons = csv_table;
  // Starts at 1 to leave the selector alone. Both changes happen in one pass, so a comma made from
  // a point isn't turned into a semicolon afterwards: "7,1.5" becomes "7;1,5".
  for (size_t i = 1; i < semicolons.size(); ++i) {
    if (semicolons[i] == ',') {
      semicolons[i] = ';';
    } else if (semicolons[i] == '.') {
      semicolons[i] = ',';
    }
  }
  ok &= Write(out / "table_reader", "susp_csv_semicolons", semicolons);
  const std::string csv_text(csv_table.begin() + 1, csv_table.end());
  // Adding 2 steps over the line end, so first_end is where the first data row starts and
  // second_end where the second does. Each line, the last one too, ends in CR LF, so the pieces
  // can be joined in any order.
  const size_t first_end = csv_text.find("\r\n") + 2;
  const size_t second_end = csv_text.find("\r\n", first_end) + 2;
  ok &= Write(out / "table_reader", "susp_csv_rows_swapped",
              Text(std::string(1, '\0') + csv_text.substr(0, first_end) + csv_text.substr(second_end) +
                   csv_text.substr(first_end, second_end - first_end)));
  // Valid JSON with awkward content: a key given twice, an array as a value, a row that is a bare
  // number, and a number with an exponent.
  ok &= Write(out / "table_reader", "json_problems",
              Text(std::string(1, '\1') + "{\"split\": 19, \"rows\": [{\"type\": 1, \"type\": [2]}, 7, {\"fSR.1\": 1e5}]}"));

  ok &= WriteWorkbookSeed(out / "workbook_reader", "susp_xlsx");

  // By now the hand-built seeds have been tried, and they stay in place when the sample fails.
  // Each write is joined with &=, which doesn't short-circuit, so one failure doesn't keep the
  // later seeds from being written.
  if (argc == 3 && !WriteSampleSeeds(out, argv[2])) {
    std::fprintf(stderr, "can't make seeds of the sample data set in %s\n", argv[2]);
    return 1;
  }
  if (!ok) std::fprintf(stderr, "can't write the seeds into %s\n", argv[1]);
  return ok ? 0 : 1;
}

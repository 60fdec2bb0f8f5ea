/*
 * Reads .xlsx workbooks: ZIP archives of XML parts, unpacked by minizip over an InputFile and
 * parsed by expat. Open finds the workbook part through the package's relationships, then loads
 * the sheet list, the shared strings and, for each cell format, whether it shows a date. ReadSheet
 * parses one sheet and passes its rows to a callback as they end; it needs Open first, because
 * cells refer to the tables Open fills. Both work through State::Parse, which inflates a part in
 * pieces, applies the size limits and turns a handler's complaint into a Status. The handlers, one
 * for each kind of part, only gather data.
 */
#include "tables/workbook_reader.h"

#include <expat.h>
#include <unzip.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <new>
#include <string_view>

#include "platform/convert.h"
#include "platform/input_file.h"

namespace kestrin {

namespace {

// ---------------------------------------------------------------------------
// The archive read through the input layer: minizip's file functions over an
// InputFile with a position of its own.

struct ArchiveStream {
  // Not owned: State holds both the file and this stream.
  InputFile* file = nullptr;
  uint64_t position = 0;
  // Set by a failed read and never cleared. Open and Parse use it to tell a file that can't be
  // read from an archive that is corrupt.
  bool failed = false;
};

// The opaque pointer is the ArchiveStream that Open put into the function table, and it serves as
// the stream itself. The file name is ignored, since the InputFile is already open.
voidpf ZCALLBACK OpenStream(voidpf opaque, const void*, int mode) {
  // Read only: the workbook is never written through here.
  if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
  return opaque;
}

uLong ZCALLBACK ReadStream(voidpf, voidpf stream, void* buf, uLong size) {
  auto* s = static_cast<ArchiveStream*>(stream);
  const uint64_t total = s->file->size();
  // At the end of the file this is a plain short read, as with fread; failed stays false.
  if (s->position >= total) return 0;
  const uint64_t n = std::min<uint64_t>(size, total - s->position);
  if (!s->file->ReadAt(static_cast<size_t>(s->position), static_cast<size_t>(n), static_cast<uint8_t*>(buf))) {
    s->failed = true;
    return 0;
  }
  s->position += n;
  // n is at most size, so the cast back loses nothing even where uLong has 32 bits.
  return static_cast<uLong>(n);
}

// Reports no bytes written; the function table has a slot for it, though OpenStream refuses modes
// other than reading.
uLong ZCALLBACK WriteStream(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK TellStream(voidpf, voidpf stream) { return static_cast<ArchiveStream*>(stream)->position; }

long ZCALLBACK SeekStream(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* s = static_cast<ArchiveStream*>(stream);
  uint64_t base = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
      base = 0;
      break;
    case ZLIB_FILEFUNC_SEEK_CUR:
      base = s->position;
      break;
    case ZLIB_FILEFUNC_SEEK_END:
      base = s->file->size();
      break;
    default:
      return -1;
  }
  // The first test keeps base + offset from wrapping around. A position exactly at the end is
  // accepted, and a read there gives 0 bytes.
  if (offset > UINT64_MAX - base || base + offset > s->file->size()) return -1;
  s->position = base + offset;
  return 0;
}

// Nothing to close: the InputFile belongs to State.
int ZCALLBACK CloseStream(voidpf, voidpf) { return 0; }

int ZCALLBACK StreamError(voidpf, voidpf stream) { return static_cast<ArchiveStream*>(stream)->failed ? 1 : 0; }

// ---------------------------------------------------------------------------
// XML: expat with namespaces resolved, so that elements and attributes are
// matched by their local names whatever prefix a writer chose.

constexpr char kNamespaceSeparator = '\x01';

// expat joins the namespace and the name with the separator, so the text after the last one is the
// local name; a name without a namespace comes back whole. The view points into expat's memory and
// holds only during the callback.
std::string_view LocalName(const XML_Char* name) {
  std::string_view n(name);
  const size_t at = n.rfind(kNamespaceSeparator);
  return at == std::string_view::npos ? n : n.substr(at + 1);
}

// expat passes names and values in turn, ended by a null pointer. The first attribute with the
// local name wins, so "id" finds r:id but not sheetId. Null when there is none.
const XML_Char* Attribute(const XML_Char** attributes, std::string_view local) {
  for (size_t i = 0; attributes[i] != nullptr; i += 2) {
    if (LocalName(attributes[i]) == local) return attributes[i + 1];
  }
  return nullptr;
}

// What a part's parser is told.
class XmlHandler {
 public:
  virtual ~XmlHandler() = default;
  // Parse looks at why and stopped after Start and End. A problem set in Text therefore ends the
  // parse at the next tag.
  virtual void Start(std::string_view name, const XML_Char** attributes) = 0;
  virtual void End(std::string_view name) = 0;
  // One run of text may arrive in several calls, so handlers must append and not assign.
  virtual void Text(const char* text, size_t size) = 0;
  // Set by a handler to stop the parse: a problem (why not empty) or the
  // reader's wish (stopped).
  std::string why;
  bool stopped = false;
};

// OOXML's escapes of characters XML can't hold: _xHHHH_ is the character
// HHHH (as UTF-8), and _x005F_ a literal underscore before such a text.
std::string Unescaped(std::string text) {
  if (text.find("_x") == std::string::npos) return text;
  std::string out;
  out.reserve(text.size());
  // A single pass from left to right, without looking at its own output again: _x0041_ becomes A,
  // while _x005F_x0041_ becomes the literal text _x0041_, because the pass goes on behind the
  // underscore it has just written.
  for (size_t i = 0; i < text.size();) {
    // An escape has exactly seven characters; anything shorter or with a digit that isn't
    // hexadecimal is copied as it stands.
    if (text[i] == '_' && i + 7 <= text.size() && text[i + 1] == 'x' && text[i + 6] == '_') {
      uint32_t code = 0;
      bool hex = true;
      for (size_t k = i + 2; k < i + 6; ++k) {
        const char c = text[k];
        int v = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (v < 0) {
          hex = false;
          break;
        }
        code = code * 16 + static_cast<uint32_t>(v);
      }
      if (hex) {
        // Four hexadecimal digits reach 0xFFFF at most, so one to three UTF-8 bytes suffice.
        if (code < 0x80) {
          out += static_cast<char>(code);
        } else if (code < 0x800) {
          out += static_cast<char>(0xC0 | (code >> 6));
          out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
          out += static_cast<char>(0xE0 | (code >> 12));
          out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
          out += static_cast<char>(0x80 | (code & 0x3F));
        }
        i += 7;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

// "2 GiB", "256 MiB", "1000 bytes".
std::string Size(uint64_t bytes) {
  if (bytes >= (uint64_t{1} << 30) && bytes % (uint64_t{1} << 30) == 0) return std::to_string(bytes >> 30) + " GiB";
  if (bytes >= (uint64_t{1} << 20) && bytes % (uint64_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

// A1-style reference: column and row, both from 0. False when it isn't one
// or lies beyond the grid.
bool ParseCellReference(std::string_view ref, uint32_t* column, uint32_t* row) {
  // The letters are a number in base 26 with digits 1 to 26: "AB12" gives 1 * 26 + 2 = 28, so
  // column 27, and row 11. Lower-case letters and "$" are refused. The outputs are set only on
  // success.
  size_t i = 0;
  uint64_t c = 0;
  while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z') {
    c = c * 26 + static_cast<uint64_t>(ref[i] - 'A' + 1);
    // Tested inside the loop, so an endless run of letters can't overflow the number; the row's
    // digits are treated alike.
    if (c > WorkbookReader::kMaxColumns) return false;
    ++i;
  }
  if (i == 0 || i == ref.size()) return false;
  uint64_t r = 0;
  for (; i < ref.size(); ++i) {
    if (ref[i] < '0' || ref[i] > '9') return false;
    r = r * 10 + static_cast<uint64_t>(ref[i] - '0');
    if (r > WorkbookReader::kMaxRows) return false;
  }
  if (r == 0) return false;
  *column = static_cast<uint32_t>(c - 1);
  *row = static_cast<uint32_t>(r - 1);
  return true;
}

// The r of a row element counts from 1, the result from 0. "0", an empty text and a number beyond
// the grid are refused, and row is then left as it was.
bool ParseRowNumber(std::string_view text, uint32_t* row) {
  if (text.empty()) return false;
  uint64_t r = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return false;
    r = r * 10 + static_cast<uint64_t>(ch - '0');
    if (r > WorkbookReader::kMaxRows) return false;
  }
  if (r == 0) return false;
  *row = static_cast<uint32_t>(r - 1);
  return true;
}

bool ParseIndex(std::string_view text, size_t* index) {
  // Nine digits fit a size_t of 32 bits too. Unlike a row number, an index may be 0.
  if (text.empty() || text.size() > 9) return false;
  size_t v = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return false;
    v = v * 10 + static_cast<size_t>(ch - '0');
  }
  *index = v;
  return true;
}

// Whether a number format shows a date or time: one of the built-in date
// and time formats, or a format code with a date or time part (d, m, y, h,
// s) outside its quoted texts, escaped characters and [colour] brackets.
bool IsDateFormatId(size_t id) {
  // Used for ids the workbook gives no format code of its own; Open asks the codes in the styles
  // part first.
  return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}
// "yyyy-mm-dd" is a date from its first letter on; "0.00" and "General" hold none of the letters
// and are not; in 0" days" the d stands inside quotes and doesn't count.
bool IsDateFormatCode(std::string_view code) {
  bool quoted = false;
  for (size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (quoted) {
      if (c == '"') quoted = false;
      continue;
    }
    switch (c) {
      case '"':
        quoted = true;
        break;
      case '\\':
      case '_':
      case '*':
        ++i;  // the next character is literal (or a fill / space width)
        break;
      case '[': {
        const size_t end = code.find(']', i);
        // An unclosed bracket makes the code unreadable from here on, so it counts as no date.
        if (end == std::string_view::npos) return false;
        // [h], [mm], [ss]: elapsed time.
        const std::string_view inside = code.substr(i + 1, end - i - 1);
        if (!inside.empty() && (inside[0] == 'h' || inside[0] == 'H' || inside[0] == 'm' || inside[0] == 'M' ||
                                inside[0] == 's' || inside[0] == 'S')) {
          return true;
        }
        // Jumps to the closing bracket, so the letters inside, such as the d of [Red], aren't
        // taken for date parts.
        i = end;
        break;
      }
      case 'd':
      case 'D':
      case 'm':
      case 'M':
      case 'y':
      case 'Y':
      case 'h':
      case 'H':
      case 's':
      case 'S':
        return true;
      default:
        break;
    }
  }
  return false;
}

// The parts of the archive that matter, by their names in the archive.
std::string JoinPartPath(const std::string& base_folder, std::string_view target) {
  std::string path;
  if (!target.empty() && target[0] == '/') {
    path = std::string(target.substr(1));
  } else {
    path = base_folder + std::string(target);
  }
  // Resolve "./" and "../".
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    if (part == "..") {
      // A ".." above the root is dropped, so the path can't leave the archive.
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string joined;
  for (const std::string& part : parts) joined += (joined.empty() ? "" : "/") + part;
  return joined;
}

}  // namespace

// The inverse of the letters in ParseCellReference. There is no digit for zero, hence the c - 1 in
// both steps: 0 is "A", 25 is "Z", and 26 runs through the loop twice and gives "AA".
std::string ColumnName(uint32_t column) {
  std::string name;
  uint64_t c = static_cast<uint64_t>(column) + 1;
  while (c > 0) {
    name.insert(name.begin(), static_cast<char>('A' + (c - 1) % 26));
    c = (c - 1) / 26;
  }
  return name;
}

// Everything a reader keeps between calls. minizip holds the address of stream, and stream that of
// file, so a State must stay where it is once Open has run; the reader keeps it behind a pointer.
struct WorkbookReader::State {
  WorkbookLimits limits;
  std::string path;
  InputFile file;
  ArchiveStream stream;
  unzFile zip = nullptr;
  // Inflated bytes of all parts parsed so far. It is never reset, so reading a sheet a second time
  // counts against the total limit again.
  uint64_t total_read = 0;
  std::vector<std::string> sheet_names;
  // Runs parallel to sheet_names: the archive path of each sheet's part.
  std::vector<std::string> sheet_parts;
  // Already unescaped; a cell of type "s" holds an index into this list.
  std::vector<std::string> shared;
  std::vector<uint8_t> date_styles;  // per cell format (the s of a cell): a date or time

  // The body of the destructor runs before the members are destroyed, so the file is still open
  // while minizip closes the archive.
  ~State() {
    if (zip != nullptr) unzClose(zip);
  }

  Status NotAWorkbook(const std::string& why) const { return Status::Message(path + ": not a workbook: " + why); }
  Status Damaged(const std::string& why) const { return Status::Message(path + ": a damaged workbook: " + why); }

  // True when the archive holds the part.
  bool Has(const std::string& part) { return unzLocateFile(zip, part.c_str(), 2) == UNZ_OK; }

  // Parses the part with handler; missing: a part that isn't there.
  Status Parse(const std::string& part, XmlHandler* handler, bool* missing = nullptr) {
    if (missing != nullptr) *missing = false;
    // With missing given, an absent part is no error: the handler simply isn't called and keeps
    // its initial state. Without it, the workbook counts as damaged.
    if (unzLocateFile(zip, part.c_str(), 2) != UNZ_OK) {
      if (missing != nullptr) {
        *missing = true;
        return Status::Ok();
      }
      return Damaged("it has no part " + part);
    }
    if (unzOpenCurrentFile(zip) != UNZ_OK) return Damaged("its part " + part + " can't be read");
    XML_Parser parser = XML_ParserCreateNS(nullptr, kNamespaceSeparator);
    if (parser == nullptr) {
      unzCloseCurrentFile(zip);
      // The part is closed first; Open and ReadSheet turn the exception into a Status.
      throw std::bad_alloc();
    }
    // The callbacks are plain C functions, so the parser and the handler reach them through this
    // one pointer. It lives on the stack for as long as the parser does.
    struct Context {
      XML_Parser parser;
      XmlHandler* handler;
    } context{parser, handler};
    XML_SetUserData(parser, &context);
    XML_SetElementHandler(
        parser,
        [](void* data, const XML_Char* name, const XML_Char** attributes) {
          auto* c = static_cast<Context*>(data);
          c->handler->Start(LocalName(name), attributes);
          if (!c->handler->why.empty() || c->handler->stopped) XML_StopParser(c->parser, XML_FALSE);
        },
        [](void* data, const XML_Char* name) {
          auto* c = static_cast<Context*>(data);
          c->handler->End(LocalName(name));
          if (!c->handler->why.empty() || c->handler->stopped) XML_StopParser(c->parser, XML_FALSE);
        });
    XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* text, int size) {
      static_cast<Context*>(data)->handler->Text(text, static_cast<size_t>(size));
    });
    // No document type: nothing to expand, nothing to fetch.
    XML_SetStartDoctypeDeclHandler(parser, [](void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
      auto* c = static_cast<Context*>(data);
      c->handler->why = "a document type declaration, which a workbook never has";
      XML_StopParser(c->parser, XML_FALSE);
    });

    Status status;
    std::vector<char> buffer(1 << 16);
    uint64_t part_read = 0;
    for (;;) {
      const int n = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()));
      if (n < 0) {
        status = stream.failed ? Status::Message(path + kFileReadError) : Damaged("its part " + part + " is corrupt");
        break;
      }
      part_read += static_cast<uint64_t>(n);
      total_read += static_cast<uint64_t>(n);
      // The limits count bytes really inflated, not the size the archive claims, and are tested
      // before expat sees the piece.
      if (part_read > limits.part_bytes) {
        status = Damaged("its part " + part + " inflates to more than " + Size(limits.part_bytes));
        break;
      }
      if (total_read > limits.total_bytes) {
        status = Damaged("its parts inflate to more than " + Size(limits.total_bytes));
        break;
      }
      // Zero bytes mean the end of the part. The final call with no data makes expat report a
      // document that breaks off in the middle.
      const bool last = n == 0;
      // A call of XML_StopParser also ends up here as an error. stopped without a why is the
      // handler's wish and leaves the status ok; a why is reported; anything else is malformed
      // XML.
      if (XML_Parse(parser, buffer.data(), n, last ? XML_TRUE : XML_FALSE) != XML_STATUS_OK) {
        if (handler->stopped && handler->why.empty()) break;
        if (!handler->why.empty()) {
          status = Damaged("its part " + part + ": " + handler->why);
        } else {
          status = Damaged("its part " + part + " is no XML (line " +
                           std::to_string(XML_GetCurrentLineNumber(parser)) + ": " +
                           XML_ErrorString(XML_GetErrorCode(parser)) + ")");
        }
        break;
      }
      if (last) break;
    }
    XML_ParserFree(parser);
    const int closed = unzCloseCurrentFile(zip);
    // minizip can compare the checksum only when the whole part has been read, so a stopped parse
    // skips the test. By now a sheet's rows have already gone to the callback: the caller must not
    // act on them for good before it has this status.
    if (status.ok() && !handler->stopped && closed == UNZ_CRCERROR) {
      status = Damaged("its part " + part + " fails its checksum");
    }
    return status;
  }
};

namespace {

// _rels/*.rels: the targets of relationships by id (and the first of a type).
class RelationshipsHandler : public XmlHandler {
 public:
  void Start(std::string_view name, const XML_Char** attributes) override {
    if (name != "Relationship") return;
    const XML_Char* id = Attribute(attributes, "Id");
    const XML_Char* target = Attribute(attributes, "Target");
    const XML_Char* type = Attribute(attributes, "Type");
    if (id == nullptr || target == nullptr) return;
    targets[id] = target;
    // 14 is the length of "officeDocument". Comparing the end of the type alone accepts it under
    // any namespace prefix; the first match is kept.
    if (type != nullptr && std::string_view(type).size() >= 14 &&
        std::string_view(type).substr(std::string_view(type).size() - 14) == "officeDocument" && office.empty()) {
      office = target;
    }
  }
  void End(std::string_view) override {}
  void Text(const char*, size_t) override {}
  std::map<std::string, std::string> targets;
  std::string office;
};

// Collects the sheets in document order; names[i] and ids[i] belong together, and the id is looked
// up later in the workbook's relationships.
class WorkbookHandler : public XmlHandler {
 public:
  void Start(std::string_view name, const XML_Char** attributes) override {
    if (name != "sheet") return;
    const XML_Char* sheet_name = Attribute(attributes, "name");
    const XML_Char* id = Attribute(attributes, "id");
    if (sheet_name == nullptr || id == nullptr) {
      why = "a sheet without a name or relationship";
      return;
    }
    names.push_back(sheet_name);
    ids.push_back(id);
  }
  void End(std::string_view) override {}
  void Text(const char*, size_t) override {}
  std::vector<std::string> names;
  std::vector<std::string> ids;
};

// Builds the list that cells index into. An item may hold several t elements, one per run of
// formatting, and their texts are joined. Phonetic hints (rPh) lie in the same item but aren't
// part of the value, so their t elements are skipped.
class SharedStringsHandler : public XmlHandler {
 public:
  SharedStringsHandler(std::vector<std::string>* strings, uint64_t limit) : strings_(strings), limit_(limit) {}
  void Start(std::string_view name, const XML_Char**) override {
    if (name == "si") {
      in_item_ = true;
      item_.clear();
    } else if (name == "rPh") {
      ++phonetic_;
    } else if (name == "t" && in_item_ && phonetic_ == 0) {
      in_text_ = true;
    }
  }
  void End(std::string_view name) override {
    if (name == "si") {
      in_item_ = false;
      // An empty item is added too; leaving it out would shift the index of every string after it.
      strings_->push_back(Unescaped(std::move(item_)));
      item_.clear();
    } else if (name == "rPh") {
      --phonetic_;
    } else if (name == "t") {
      in_text_ = false;
    }
  }
  void Text(const char* text, size_t size) override {
    if (!in_text_) return;
    // Counts over all strings, not per item, so it bounds the memory of the whole list.
    bytes_ += size;
    if (bytes_ > limit_) {
      why = "its shared strings hold more than " + Size(limit_);
      return;
    }
    item_.append(text, size);
  }

 private:
  std::vector<std::string>* strings_;
  std::string item_;
  bool in_item_ = false;
  bool in_text_ = false;
  int phonetic_ = 0;
  uint64_t limit_;
  uint64_t bytes_ = 0;
};

// Gathers the two halves of the date question: which format ids have a date code, and which id
// each cell format uses. Open joins them after the parse, so their order in the part doesn't
// matter.
class StylesHandler : public XmlHandler {
 public:
  void Start(std::string_view name, const XML_Char** attributes) override {
    if (name == "numFmt") {
      const XML_Char* id = Attribute(attributes, "numFmtId");
      const XML_Char* code = Attribute(attributes, "formatCode");
      size_t index = 0;
      if (id != nullptr && code != nullptr && ParseIndex(id, &index)) date_codes[index] = IsDateFormatCode(code);
    } else if (name == "cellXfs") {
      in_cell_formats_ = true;
    } else if (name == "xf" && in_cell_formats_) {
      const XML_Char* id = Attribute(attributes, "numFmtId");
      size_t index = 0;
      // A missing or unreadable id counts as 0, so that the entry still holds its place.
      format_ids.push_back(id != nullptr && ParseIndex(id, &index) ? index : 0);
    }
  }
  void End(std::string_view name) override {
    if (name == "cellXfs") in_cell_formats_ = false;
  }
  void Text(const char*, size_t) override {}

  std::map<size_t, bool> date_codes;
  std::vector<size_t> format_ids;

 private:
  bool in_cell_formats_ = false;
};

// Turns a sheet's tags into rows of WorkbookCell. Start opens a row or a cell and resets its
// state, Text gathers the value, and FinishCell types it once the cell ends, when formula, value
// and inline text are all known. At the end of a row the cells are sorted and handed to on_row.
// The constructor's references are kept, so what they refer to must outlive the handler.
class SheetHandler : public XmlHandler {
 public:
  SheetHandler(const std::vector<std::string>& shared, const std::vector<uint8_t>& date_styles,
               const WorkbookReader::RowHandler& on_row, uint64_t cell_limit)
      : shared_(shared), date_styles_(date_styles), on_row_(on_row), cell_limit_(cell_limit) {}

  void Start(std::string_view name, const XML_Char** attributes) override {
    if (name == "row") {
      const XML_Char* r = Attribute(attributes, "r");
      // Without an r attribute the row follows the one before it.
      uint32_t row = next_row_;
      if (r != nullptr && !ParseRowNumber(r, &row)) {
        why = std::string("a row number out of the grid: ") + r;
        return;
      }
      if (r == nullptr && next_row_ >= WorkbookReader::kMaxRows) {
        why = "more rows than a sheet holds";
        return;
      }
      // Rows come in their order, each once (every writer keeps to it; the
      // import counts on it).
      if (row < next_row_) {
        why = "row " + std::to_string(row + 1) + " after row " + std::to_string(next_row_) +
              ": the rows are out of order";
        return;
      }
      row_ = row;
      next_row_ = row + 1;
      next_column_ = 0;
      cells_.clear();
      in_row_ = true;
    } else if (name == "c" && in_row_) {
      const XML_Char* r = Attribute(attributes, "r");
      uint32_t column = next_column_, row = row_;
      if (r != nullptr) {
        // The reference overwrites row, which must still be the row the cell stands in.
        if (!ParseCellReference(r, &column, &row) || row != row_) {
          why = std::string("a cell reference out of its row or the grid: ") + r;
          return;
        }
      } else if (next_column_ >= WorkbookReader::kMaxColumns) {
        why = "more cells in a row than a sheet holds";
        return;
      }
      next_column_ = column + 1;
      const XML_Char* t = Attribute(attributes, "t");
      type_ = t != nullptr ? t : "n";
      const XML_Char* s = Attribute(attributes, "s");
      size_t style = 0;
      // A style that is missing, unreadable or beyond the list means no date.
      date_ = s != nullptr && ParseIndex(s, &style) && style < date_styles_.size() && date_styles_[style] != 0;
      cell_ = WorkbookCell();
      cell_.column = column;
      has_value_ = has_formula_ = has_inline_ = false;
      value_.clear();
      // Set last, so a cell refused above isn't finished when its end tag still arrives.
      in_cell_ = true;
    } else if (in_cell_) {
      if (name == "v") {
        in_value_ = true;
        has_value_ = true;
      } else if (name == "f") {
        // Only the presence of a formula is noted; in_value_ stays false, so its text isn't taken
        // for the value.
        has_formula_ = true;
      } else if (name == "is") {
        has_inline_ = true;
      } else if (name == "rPh") {
        ++phonetic_;
      } else if (name == "t" && has_inline_ && phonetic_ == 0) {
        in_value_ = true;
      }
    }
  }

  void End(std::string_view name) override {
    if (name == "v" || name == "t") {
      in_value_ = false;
    } else if (name == "rPh") {
      --phonetic_;
    } else if (name == "c" && in_cell_) {
      in_cell_ = false;
      FinishCell();
    } else if (name == "row" && in_row_) {
      in_row_ = false;
      // A row with nothing but formatting isn't reported, so the row numbers the callback sees may
      // have gaps.
      if (cells_.empty()) return;
      // Cells without references or in an odd order are accepted; sorting puts two cells of the
      // same column side by side, where the loop below finds them.
      std::stable_sort(cells_.begin(), cells_.end(),
                       [](const WorkbookCell& a, const WorkbookCell& b) { return a.column < b.column; });
      for (size_t i = 1; i < cells_.size(); ++i) {
        if (cells_[i].column == cells_[i - 1].column) {
          why = "two cells at " + ColumnName(cells_[i].column) + std::to_string(row_ + 1);
          return;
        }
      }
      // The callback gets the row number from 1, as a spreadsheet shows it. False ends the parse
      // early, with an ok status.
      if (!on_row_(row_ + 1, cells_)) stopped = true;
    }
  }

  void Text(const char* text, size_t size) override {
    if (!in_value_) return;
    if (value_.size() + size > cell_limit_) {
      why = "a cell of more than " + Size(cell_limit_);
      return;
    }
    value_.append(text, size);
  }

 private:
  // The order of the tests matters: an inline string has no v element, so it must be taken before
  // the test for a missing value. A return without a why drops the cell, and the row is passed on
  // without it.
  void FinishCell() {
    cell_.formula = has_formula_;
    if (type_ == "inlineStr") {
      if (!has_inline_) return;
      cell_.type = WorkbookCell::Type::kText;
      cell_.text = Unescaped(std::move(value_));
    } else if (!has_value_ || (has_formula_ && type_ == "n" && Trim(value_).empty())) {
      if (!has_formula_) return;  // formatting only
      cell_.type = WorkbookCell::Type::kFormulaWithoutValue;
    } else if (type_ == "s") {
      size_t index = 0;
      if (!ParseIndex(Trim(value_), &index) || index >= shared_.size()) {
        why = "a cell refers to shared string " + value_ + ", which isn't there";
        return;
      }
      cell_.type = WorkbookCell::Type::kText;
      // Copied as it is: SharedStringsHandler has already resolved the escapes, and a second pass
      // would turn a literal _x0041_ into A.
      cell_.text = shared_[index];
    } else if (type_ == "str") {
      cell_.type = WorkbookCell::Type::kText;
      cell_.text = Unescaped(std::move(value_));
    } else if (type_ == "b") {
      cell_.type = WorkbookCell::Type::kBoolean;
      cell_.text = Trim(value_) == "1" ? "TRUE" : "FALSE";
    } else if (type_ == "e") {
      cell_.type = WorkbookCell::Type::kError;
      cell_.text = value_;
    } else if (type_ == "d") {
      cell_.type = WorkbookCell::Type::kNumber;
      // This type holds the date as text, so it is marked without asking the cell's style.
      cell_.date = true;
      cell_.text = value_;
    } else {
      // Also takes types not named above. The text isn't checked to be a number here.
      cell_.type = WorkbookCell::Type::kNumber;
      cell_.date = date_;
      cell_.text = std::string(Trim(value_));
    }
    cells_.push_back(std::move(cell_));
  }

  const std::vector<std::string>& shared_;
  const std::vector<uint8_t>& date_styles_;
  const WorkbookReader::RowHandler& on_row_;
  uint64_t cell_limit_;
  std::vector<WorkbookCell> cells_;
  WorkbookCell cell_;
  std::string type_;
  std::string value_;
  // All counted from 0; the next_ values are what a row or cell without a reference gets.
  uint32_t row_ = 0, next_row_ = 0, next_column_ = 0;
  bool in_row_ = false, in_cell_ = false, in_value_ = false;
  bool has_value_ = false, has_formula_ = false, has_inline_ = false, date_ = false;
  int phonetic_ = 0;
};

}  // namespace

WorkbookReader::WorkbookReader(WorkbookLimits limits) : state_(std::make_unique<State>()) {
  state_->limits = limits;
}
// Defined here, where State is complete, because the unique_ptr has to delete it.
WorkbookReader::~WorkbookReader() = default;

const std::vector<std::string>& WorkbookReader::sheets() const { return state_->sheet_names; }

// Call it once per reader: it appends to the lists in State and doesn't clear them.
Status WorkbookReader::Open(const std::string& path) {
  try {
    State& s = *state_;
    s.path = path;
    const ReadResult opened = s.file.Open(path);
    if (opened != ReadResult::kOk) return ReadFailureStatus(opened, path);
    s.stream.file = &s.file;
    zlib_filefunc64_def functions = {};
    functions.zopen64_file = OpenStream;
    functions.zread_file = ReadStream;
    functions.zwrite_file = WriteStream;
    functions.ztell64_file = TellStream;
    functions.zseek64_file = SeekStream;
    functions.zclose_file = CloseStream;
    functions.zerror_file = StreamError;
    functions.opaque = &s.stream;
    // The path given here reaches OpenStream, which ignores it; the bytes come from s.file.
    s.zip = unzOpen2_64(path.c_str(), &functions);
    if (s.zip == nullptr) {
      if (s.stream.failed) return Status::Message(path + kFileReadError);
      return s.NotAWorkbook("it is no ZIP archive (save it from the spreadsheet as an Excel 2007-365 .xlsx workbook)");
    }

    // The workbook part, named by the package's relationships.
    RelationshipsHandler package;
    bool missing = false;
    Status status = s.Parse("_rels/.rels", &package, &missing);
    if (!status.ok()) return status;
    std::string workbook_part = "xl/workbook.xml";
    if (!missing && !package.office.empty()) workbook_part = JoinPartPath("", package.office);
    if (!s.Has(workbook_part)) return s.NotAWorkbook("it has no workbook part (is it an .xlsx workbook?)");
    const size_t slash = workbook_part.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : workbook_part.substr(0, slash + 1);
    // Relationships lie in a _rels folder beside their part: xl/workbook.xml has
    // xl/_rels/workbook.xml.rels, and a workbook part in the root has _rels/workbook.xml.rels.
    const std::string rels_part = folder + "_rels/" + workbook_part.substr(slash == std::string::npos ? 0 : slash + 1) +
                                  ".rels";

    WorkbookHandler workbook;
    status = s.Parse(workbook_part, &workbook);
    if (!status.ok()) return status;
    RelationshipsHandler relationships;
    status = s.Parse(rels_part, &relationships);
    if (!status.ok()) return status;
    for (size_t i = 0; i < workbook.names.size(); ++i) {
      const auto target = relationships.targets.find(workbook.ids[i]);
      if (target == relationships.targets.end()) return s.Damaged("the sheet " + workbook.names[i] + " has no part");
      s.sheet_names.push_back(workbook.names[i]);
      // Whether the part exists shows only when ReadSheet parses it.
      s.sheet_parts.push_back(JoinPartPath(folder, target->second));
    }

    SharedStringsHandler shared(&s.shared, s.limits.shared_string_bytes);
    // Both this part and the styles are optional. Without strings, a cell that refers to one is
    // refused later; without styles, no cell is a date by its format.
    status = s.Parse(folder + "sharedStrings.xml", &shared, &missing);
    if (!status.ok()) return status;
    StylesHandler styles;
    status = s.Parse(folder + "styles.xml", &styles, &missing);
    if (!status.ok()) return status;
    for (size_t id : styles.format_ids) {
      const auto code = styles.date_codes.find(id);
      // The workbook's own code for an id goes before the built-in meaning, also when it says that
      // the format is no date.
      s.date_styles.push_back(code != styles.date_codes.end() ? code->second : IsDateFormatId(id));
    }
    return Status::Ok();
  } catch (const std::bad_alloc&) {
    return Status::OutOfMemory();
  }
}

Status WorkbookReader::ReadSheet(size_t i, const RowHandler& on_row) {
  try {
    State& s = *state_;
    // i counts from 0, the message from 1. Before a successful Open the list may be empty, and the
    // call ends here.
    if (i >= s.sheet_parts.size()) return s.Damaged("no sheet " + std::to_string(i + 1));
    // The limit for all shared strings serves here as the limit for one cell's text.
    SheetHandler handler(s.shared, s.date_styles, on_row, s.limits.shared_string_bytes);
    return s.Parse(s.sheet_parts[i], &handler);
  } catch (const std::bad_alloc&) {
    return Status::OutOfMemory();
  }
}

}  // namespace kestrin

/*
 * Turns Latin-1 text into CSV values and JSON strings, appended to what out already holds. The
 * name functions test for plain text first and copy it byte for byte, as ASCII is the same in
 * UTF-8. Other names go through the escaping functions, which convert whole runs between special
 * characters.
 */
#include "text/cell_text.h"

#include "text/latin1_text.h"

namespace kestrin {

bool IsPlainCsvText(std::string_view text) {
  for (const char c : text) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b >= 0x80 || c == ',' || c == '"' || c == '\r' || c == '\n') return false;
  }
  return true;
}

void AppendCsvText(std::string_view text, std::string* out) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    AppendLatin1AsUtf8(text, out);
    return;
  }
  out->push_back('"');
  size_t start = 0;
  for (size_t quote = text.find('"'); quote != std::string_view::npos; quote = text.find('"', start)) {
    // The run ends with the quote itself, so the push below doubles it: a"b becomes "a""b".
    AppendLatin1AsUtf8(text.substr(start, quote + 1 - start), out);
    out->push_back('"');
    start = quote + 1;
  }
  AppendLatin1AsUtf8(text.substr(start), out);
  out->push_back('"');
}

void AppendCsvName(std::string_view name, std::string* out) {
  // A name whose only unusual bytes are 0x80 or above fails this test, yet is converted without
  // being quoted.
  if (IsPlainCsvText(name)) {
    out->append(name);
  } else {
    AppendCsvText(name, out);
  }
}

bool IsPlainJsonText(std::string_view text) {
  for (const char c : text) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b < 0x20 || b >= 0x80 || c == '"' || c == '\\') return false;
  }
  return true;
}

void AppendJsonString(std::string_view text, std::string* out) {
  static const char kHex[] = "0123456789abcdef";
  out->push_back('"');
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    // Bytes from 0x80 up stay in the run and are converted with it.
    if (b >= 0x20 && b != '"' && b != '\\') continue;
    AppendLatin1AsUtf8(text.substr(start, i - start), out);
    start = i + 1;
    switch (b) {
      case '"':
        out->append("\\\"");
        break;
      case '\\':
        out->append("\\\\");
        break;
      case '\n':
        out->append("\\n");
        break;
      case '\r':
        out->append("\\r");
        break;
      case '\t':
        out->append("\\t");
        break;
      default:
        out->append("\\u00");
        out->push_back(kHex[b >> 4]);
        out->push_back(kHex[b & 0x0F]);
    }
  }
  AppendLatin1AsUtf8(text.substr(start), out);
  out->push_back('"');
}

void AppendJsonName(std::string_view name, std::string* out) {
  if (IsPlainJsonText(name)) {
    out->push_back('"');
    out->append(name);
    out->push_back('"');
  } else {
    AppendJsonString(name, out);
  }
}

}  // namespace kestrin

/*
 * Checks a base name rule by rule, from its single characters to the name as a whole, and stops at
 * the first rule broken, so a message gives one reason. Refusals share one helper that puts the
 * key, the value and the reason into a message Status. The device check comes last, ignores case
 * and looks only at what stands before the first dot.
 */
#include "settings/result_name_base.h"

#include <cctype>
#include <string_view>

#include "platform/convert.h"

namespace kestrin {

namespace {

// Windows' device names, reserved with any extension ("CON.txt", "nul.p1").
bool IsReservedName(std::string_view name) {
  const size_t dot = name.find('.');
  // Without a dot, find gives npos and substr takes the whole name; "nul.tar.p1" gives "nul".
  std::string_view stem = name.substr(0, dot);
  // Windows ignores blanks at the end of the stem too.
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  static constexpr const char* kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  for (const char* device : kDevices) {
    if (EqualsIgnoreCase(stem, device)) return true;
  }
  // COM0-9 and LPT0-9, also with the superscript digits ¹ ² ³ (Latin-1).
  if (stem.size() == 4 && (EqualsIgnoreCase(stem.substr(0, 3), "COM") || EqualsIgnoreCase(stem.substr(0, 3), "LPT"))) {
    // As unsigned char the byte is a valid argument for isdigit and can equal 0xB9 where plain
    // char is signed.
    const unsigned char last = static_cast<unsigned char>(stem[3]);
    return std::isdigit(last) || last == 0xB9 || last == 0xB2 || last == 0xB3;
  }
  return false;
}

Status Refused(const std::string& name, const std::string& why) {
  return Status::Message("ResultNameBase=" + name + " - not a plain file name: " + why +
                         "; the construct results are named after it (NAME.ini, NAME.p1, ...) in the output "
                         "folder, so give a name such as MorvesaJ");
}

}  // namespace

Status CheckResultNameBase(const std::string& name) {
  if (name.empty()) return Refused(name, "it is empty");
  for (char c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\') return Refused(name, "it holds a folder separator");
    if (c == ':') return Refused(name, "it holds a drive or stream separator ':'");
    if (u < 32 || c == '<' || c == '>' || c == '"' || c == '|' || c == '?' || c == '*') {
      return Refused(name, "it holds a character Windows forbids in file names");
    }
  }
  // Two dots side by side are refused anywhere, so "a..b" fails too.
  if (name == "." || name == ".." || name.find("..") != std::string::npos) {
    return Refused(name, "it holds \"..\"");
  }
  // back() needs a name that isn't empty, which the first check ensures.
  if (name.back() == '.' || name.back() == ' ') {
    return Refused(name, "Windows drops a dot or blank at the end of a file name");
  }
  if (IsReservedName(name)) return Refused(name, "Windows reserves it for a device");
  return Status::Ok();
}

}  // namespace kestrin

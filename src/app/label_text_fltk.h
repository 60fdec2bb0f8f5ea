// FLTK draws "@name" in a label as a symbol; a text of the tool's own (a
// message with a path, the status line) doubles each "@" so that it is
// drawn as itself.
#ifndef KESTRIN_APP_LABEL_TEXT_FLTK_H
#define KESTRIN_APP_LABEL_TEXT_FLTK_H

#include <string>

namespace kestrin {

inline std::string LabelText(const std::string& text) {
  std::string label;
  for (char c : text) {
    label += c;
    if (c == '@') label += '@';
  }
  return label;
}

}  // namespace kestrin

#endif  // KESTRIN_APP_LABEL_TEXT_FLTK_H

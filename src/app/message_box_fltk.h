// The modal message box of the FLTK window: a text and one OK button,
// centred on the screen. Messages of the tool come without an icon; the
// display of a platform error carries a warning sign.
#ifndef KESTRIN_APP_MESSAGE_BOX_FLTK_H
#define KESTRIN_APP_MESSAGE_BOX_FLTK_H

#include <string>
#include <vector>

namespace kestrin {

enum class MessageKind { kMessage, kError };

// Returns once the user has pressed OK, Enter, Escape or the close box.
void RunFltkMessageBox(const std::string& title, const std::string& text, MessageKind kind);

// The same box with one button per answer, left to right, the first one
// taking Enter. Returns the index of the answer pressed; Escape and the
// close box give the last one.
int RunFltkChoice(const std::string& title, const std::string& text, const std::vector<std::string>& answers);

}  // namespace kestrin

#endif  // KESTRIN_APP_MESSAGE_BOX_FLTK_H

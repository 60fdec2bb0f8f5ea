// The question of the Win32 window: a text and one button per answer, as a
// message box looks, where the answers have captions of their own
// ("Replace", "Cancel").
#ifndef KESTRIN_APP_CHOICE_BOX_WIN32_H
#define KESTRIN_APP_CHOICE_BOX_WIN32_H

#include <windows.h>

#include <string>
#include <vector>

namespace kestrin {

// Runs the question modally over owner. Returns the index of the answer;
// Escape and the close box give the last one, Enter the button that has
// the focus (the first when the question opens); -1 without answers or
// when the window can't be made.
int RunWin32Choice(HWND owner, const std::string& title, const std::string& text,
                   const std::vector<std::string>& answers);

}  // namespace kestrin

#endif  // KESTRIN_APP_CHOICE_BOX_WIN32_H

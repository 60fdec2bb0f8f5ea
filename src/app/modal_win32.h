// What the Win32 window's own windows share: the loop that serves a modal
// one (a question, a report window) until it is answered, its place on the
// screen, the system's message font, and their window classes.
#ifndef KESTRIN_APP_MODAL_WIN32_H
#define KESTRIN_APP_MODAL_WIN32_H

#include <windows.h>

namespace kestrin {

// Serves messages until *done is set: the owner (and so the whole window)
// takes no input meanwhile; Tab, Enter and Escape work the modal window as
// in a dialog, and Escape anywhere in it sends it IDCANCEL. A quit asked for
// meanwhile ends the loop and is passed on. The owner is enabled and active
// again afterwards; the caller destroys the window.
void RunModal(HWND owner, HWND window, const bool* done);

// Centres a window on the screen's work area and shows it.
void ShowCentred(HWND window);

// The font of message boxes, made once; the stock GUI font when the system
// doesn't say.
HFONT MessageFont();

// The state a window was made with (CreateWindowEx's last argument), kept
// in its user data from WM_NCCREATE on; nullptr before that message.
void* CreationState(HWND window, UINT message, LPARAM lparam);

// Registers a window class once (later calls only return true); false when
// it can't be registered.
bool RegisterWindowClass(const char* name, WNDPROC procedure, HINSTANCE instance);

}  // namespace kestrin

#endif  // KESTRIN_APP_MODAL_WIN32_H

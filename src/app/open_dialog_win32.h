// The file and folder dialogs of the Win32 window: the system's own. The
// file dialogs start with the preset name in their name field (in the
// preset's folder when the name has one); a whole path can be typed there.
#ifndef KESTRIN_APP_OPEN_DIALOG_WIN32_H
#define KESTRIN_APP_OPEN_DIALOG_WIN32_H

#include <windows.h>

#include <string>
#include <vector>

#include "app/ui.h"

namespace kestrin {

// One file to open: true with its full path; false on cancel (or when the
// dialog can't open), *path untouched then.
bool RunWin32OpenDialog(HWND owner, const OpenDialogSettings& settings, std::string* path);

// One file or several: true with their full paths.
bool RunWin32OpenFilesDialog(HWND owner, const OpenDialogSettings& settings, std::vector<std::string>* paths);

// A file to write: true with the path named. Whether an existing file may
// be replaced is the caller's question.
bool RunWin32SaveDialog(HWND owner, const OpenDialogSettings& settings, std::string* path);

// A folder, starting at `start` (none: the dialog's own start); its edit
// field takes a typed path. True with the folder's full path.
bool RunWin32FolderDialog(HWND owner, const std::string& title, const std::string& start, std::string* path);

// Where the folder dialog needs COM: set up once for the window's thread.
void StartWin32Dialogs();

}  // namespace kestrin

#endif  // KESTRIN_APP_OPEN_DIALOG_WIN32_H

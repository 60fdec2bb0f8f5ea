#include "app/open_dialog_win32.h"

#include <commdlg.h>
#include <objbase.h>
#include <shlobj.h>

#include <algorithm>

#include "platform/paths.h"

namespace kestrin {

namespace {

// Room for the chosen paths: far more than the system's usual limit, as
// longer paths can be typed, and several files come as one list.
constexpr size_t kPathRoom = 4096;
constexpr size_t kManyPathsRoom = 65536;

// "Description|pattern|..." as the dialog wants it: each part ended by a
// zero, the whole ended by one more.
std::vector<char> DialogFilter(const std::string& filter) {
  std::vector<char> out(filter.begin(), filter.end());
  std::replace(out.begin(), out.end(), '|', '\0');
  out.push_back('\0');
  out.push_back('\0');
  return out;
}

// The dialog's settings, with the preset name in a buffer of `room` bytes.
struct FileDialog {
  FileDialog(HWND owner, const OpenDialogSettings& settings, size_t room, DWORD flags)
      : filter(DialogFilter(settings.filter)), file(room, '\0') {
    settings.file_name.copy(file.data(), std::min(settings.file_name.size(), file.size() - 1));
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.data();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrTitle = settings.title.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | flags;
  }
  std::vector<char> filter;
  std::vector<char> file;
  OPENFILENAMEA dialog = {};
};

// The folder dialog that is open (one at a time, on the window's thread):
// what it starts with, and the whole path typed into its edit field.
struct FolderDialog {
  const char* title = "";
  const char* start = "";  // empty: the dialog's own start
  WNDPROC system_procedure = nullptr;
  std::string typed;
};
FolderDialog* open_folder_dialog = nullptr;

constexpr const char kNoFolder[] =
    "That is no folder: pick one in the list, or type the whole path of a folder that exists.";

// The edit field's text, and whether it is a whole path (with its drive or
// as a network path).
std::string FieldText(HWND dialog, bool* whole) {
  HWND edit = FindWindowExA(dialog, nullptr, "Edit", nullptr);
  std::string text;
  if (edit) {
    text.assign(static_cast<size_t>(GetWindowTextLengthA(edit)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(edit, text.data(), static_cast<int>(text.size()))));
  }
  *whole = (text.size() >= 3 && text[1] == ':' && (text[2] == '\\' || text[2] == '/')) ||
           (text.size() >= 2 && text[0] == '\\' && text[1] == '\\');
  return text;
}

// The edit field takes the focus with its text selected, so that typing
// replaces it.
void SelectField(HWND dialog) {
  HWND edit = FindWindowExA(dialog, nullptr, "Edit", nullptr);
  if (!edit) return;
  SetFocus(edit);
  SendMessageA(edit, EM_SETSEL, 0, -1);
}

bool IsFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Posted to the folder dialog once it is up, to finish its set-up: the edit
// field takes the focus, the start folder is selected in the tree, the title
// is set and the edit field's text is selected, so that a typed path
// replaces it. A posted message comes after the dialog has set its own focus.
// Selecting the start folder can take seconds (the tree reads every folder on
// its way, and some systems handle input meanwhile), so the edit field takes
// the focus first, and the title says when the dialog is ready.
constexpr UINT kFinishFolderDialog = WM_APP + 0x100;

// OK with the whole path of a folder in the edit field takes that folder,
// whatever the tree shows (not every system's dialog does so itself). A whole
// path that is no folder (mistyped, or cut short by a field that takes no
// more than it shows) is refused, rather than the tree's folder taken in its
// place.
LRESULT CALLBACK FolderDialogProcedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  FolderDialog* d = open_folder_dialog;
  if (d && message == WM_COMMAND && LOWORD(wparam) == IDOK) {
    bool whole = false;
    const std::string text = FieldText(dialog, &whole);
    if (whole && IsFolder(text)) {
      d->typed = text;
      EndDialog(dialog, IDCANCEL);
      return 0;
    }
    if (whole) {
      // Refused: the path stays, selected, to be mended or typed anew.
      MessageBoxA(dialog, kNoFolder, "Kestrin", MB_OK | MB_ICONINFORMATION);
      SelectField(dialog);
      return 0;
    }
  }
  if (d && message == kFinishFolderDialog) {
    SelectField(dialog);
    if (*d->start) SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(d->start));
    SetWindowTextA(dialog, d->title);
    SelectField(dialog);
    return 0;
  }
  return d && d->system_procedure ? CallWindowProcA(d->system_procedure, dialog, message, wparam, lparam)
                                  : DefWindowProcA(dialog, message, wparam, lparam);
}

// Once the folder dialog is up: its procedure wrapped (for a typed path), and
// the rest of the set-up posted. A typed name that is no folder is refused
// with a word of why.
int CALLBACK FolderDialogEvent(HWND dialog, UINT message, LPARAM, LPARAM data) {
  FolderDialog* d = reinterpret_cast<FolderDialog*>(data);
  if (message == BFFM_INITIALIZED && d) {
    d->system_procedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FolderDialogProcedure)));
    PostMessageA(dialog, kFinishFolderDialog, 0, 0);
  } else if (message == BFFM_VALIDATEFAILEDA) {
    MessageBoxA(dialog, kNoFolder, "Kestrin", MB_OK | MB_ICONINFORMATION);
    return 1;  // keeps the dialog open
  }
  return 0;
}

}  // namespace

bool RunWin32OpenDialog(HWND owner, const OpenDialogSettings& settings, std::string* path) {
  FileDialog d(owner, settings, kPathRoom, 0);
  // Cancel, and a dialog that fails to open, leave everything as it was.
  if (!GetOpenFileNameA(&d.dialog)) return false;
  *path = d.file.data();
  return true;
}

bool RunWin32OpenFilesDialog(HWND owner, const OpenDialogSettings& settings, std::vector<std::string>* paths) {
  FileDialog d(owner, settings, kManyPathsRoom, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST);
  if (!GetOpenFileNameA(&d.dialog)) return false;
  // One file: its full path. Several: the folder, then each name, every
  // part ended by a zero and the list by one more.
  std::vector<std::string> parts;
  for (size_t at = 0; at < d.file.size() && d.file[at] != '\0';) {
    const size_t end = std::find(d.file.begin() + static_cast<std::ptrdiff_t>(at), d.file.end(), '\0') - d.file.begin();
    parts.emplace_back(d.file.data() + at, end - at);
    at = end + 1;
  }
  if (parts.empty()) return false;
  paths->clear();
  if (parts.size() == 1) {
    paths->push_back(parts[0]);
  } else {
    for (size_t i = 1; i < parts.size(); ++i) paths->push_back(WithTrailingSeparator(parts[0]) + parts[i]);
  }
  return true;
}

bool RunWin32SaveDialog(HWND owner, const OpenDialogSettings& settings, std::string* path) {
  FileDialog d(owner, settings, kPathRoom, OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN);
  if (!GetSaveFileNameA(&d.dialog)) return false;
  *path = d.file.data();
  return true;
}

bool RunWin32FolderDialog(HWND owner, const std::string& title, const std::string& start, std::string* path) {
  // The dialog's start wants no trailing separator (but for a drive's root).
  std::string from = start;
  while (from.size() > 3 && (from.back() == '\\' || from.back() == '/')) from.pop_back();
  char name[MAX_PATH] = {};
  BROWSEINFOA browse = {};
  browse.hwndOwner = owner;
  browse.pszDisplayName = name;
  browse.lpszTitle = title.c_str();
  browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_EDITBOX | BIF_VALIDATE;
  browse.lpfn = FolderDialogEvent;
  FolderDialog dialog;
  dialog.title = title.c_str();
  dialog.start = from.c_str();
  browse.lParam = reinterpret_cast<LPARAM>(&dialog);
  open_folder_dialog = &dialog;
  LPITEMIDLIST folder = SHBrowseForFolderA(&browse);
  open_folder_dialog = nullptr;
  if (!dialog.typed.empty()) {
    if (folder) CoTaskMemFree(folder);
    *path = dialog.typed;
    return true;
  }
  if (!folder) return false;
  char chosen[MAX_PATH] = {};
  const bool ok = SHGetPathFromIDListA(folder, chosen) != FALSE;
  CoTaskMemFree(folder);
  if (!ok || chosen[0] == '\0') return false;
  *path = chosen;
  return true;
}

void StartWin32Dialogs() {
  // The folder dialog's new style runs in a single-threaded apartment.
  static const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  (void)started;
}

}  // namespace kestrin

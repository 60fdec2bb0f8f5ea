// The file dialog of the FLTK window: a folder list, a file name field that
// takes a bare name or a whole path, a file type choice, Open and Cancel.
// It starts in the current folder with the preset name in the field (in the
// preset's folder when the name has one). The same dialog picks several
// files, names a file to save, or picks a folder.
#ifndef KESTRIN_APP_OPEN_DIALOG_FLTK_H
#define KESTRIN_APP_OPEN_DIALOG_FLTK_H

#include <string>
#include <vector>

#include "app/ui.h"

namespace kestrin {

// Runs the dialog modally. True with the chosen file's full path; false when
// the user cancels or closes it. A name that names a folder opens that
// folder instead; a name of a file that doesn't exist is returned as it is,
// for the action to report.
bool RunFltkOpenDialog(const OpenDialogSettings& settings, std::string* path);

// Several files: the list takes several, the name field one name or several
// in double quotes ("a.csv" "b.csv"). True with their full paths.
bool RunFltkOpenFilesDialog(const OpenDialogSettings& settings, std::vector<std::string>* paths);

// A file to write: its Save button takes a name that doesn't exist yet.
bool RunFltkSaveDialog(const OpenDialogSettings& settings, std::string* path);

// A folder: the list shows folders only, double-clicking one opens it; Select
// (or Enter) takes the folder typed in the name field, or the one shown when
// the field is empty.
bool RunFltkFolderDialog(const std::string& title, const std::string& start, std::string* path);

}  // namespace kestrin

#endif  // KESTRIN_APP_OPEN_DIALOG_FLTK_H

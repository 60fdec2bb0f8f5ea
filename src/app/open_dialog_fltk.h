// The file-open dialog of the FLTK window: a folder list, a file name field
// that takes a bare name or a whole path, a file type choice, Open and
// Cancel. It starts in the current folder with the preset name in the field.
#ifndef KESTRIN_APP_OPEN_DIALOG_FLTK_H
#define KESTRIN_APP_OPEN_DIALOG_FLTK_H

#include <string>

#include "app/ui.h"

namespace kestrin {

// Runs the dialog modally. True with the chosen file's full path; false when
// the user cancels or closes it. A name that names a folder opens that
// folder instead; a name of a file that doesn't exist is returned as it is,
// for the action to report.
bool RunFltkOpenDialog(const OpenDialogSettings& settings, std::string* path);

}  // namespace kestrin

#endif  // KESTRIN_APP_OPEN_DIALOG_FLTK_H

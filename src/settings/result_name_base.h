// The base name of the construct results (settings key ResultNameBase) must
// be a plain file name: the catalogue and record files are made by joining
// it to the output folder, and a settings file may come from anyone. A name
// with a folder separator, "..", a drive, a character Windows forbids in
// names or a name Windows reserves for a device (CON, NUL, COM1, ...) could
// put them anywhere the user can write, or at a device.
#ifndef KESTRIN_SETTINGS_RESULT_NAME_BASE_H
#define KESTRIN_SETTINGS_RESULT_NAME_BASE_H

#include <string>

#include "platform/result.h"

namespace kestrin {

// Ok for a plain file name; else a message naming the key, the value and
// what is wrong with it.
Status CheckResultNameBase(const std::string& name);

}  // namespace kestrin

#endif  // KESTRIN_SETTINGS_RESULT_NAME_BASE_H

// Columns of the engine split (7).
//
//   word at 4, 6, 8  string list indices of the three name columns
//   word at 10       not shown (record only)
//   word at 44       displacement: bits 13-15 a count, bits 0-12 cc
//   word at 46       power in ps
//   word at 48       revolutions per minute in tens
//   word at 50       torque in tenths of kgm
//   word at 52       string list index of the text after the torque
//   byte 54          "ofs36", a percentage
//
// The three names are entered into the catalogue (trimmed) under their index.
#ifndef KESTRIN_FIELDS_CATEGORIES_ENGINE_H
#define KESTRIN_FIELDS_CATEGORIES_ENGINE_H

#include "fields/field.h"

namespace kestrin {

extern const FieldList kEngineFields;  // split 7

}  // namespace kestrin

#endif  // KESTRIN_FIELDS_CATEGORIES_ENGINE_H

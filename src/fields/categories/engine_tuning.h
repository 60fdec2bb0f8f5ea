// Columns of the engine-tuning splits 8 to 13: single bytes of the row, each
// under a label that names its offset (in decimal or hexadecimal, as the
// label has it).
#ifndef KESTRIN_FIELDS_CATEGORIES_ENGINE_TUNING_H
#define KESTRIN_FIELDS_CATEGORIES_ENGINE_TUNING_H

#include "fields/field.h"

namespace kestrin {

extern const FieldList kPortPolishingFields;  // split 8
extern const FieldList kBalancingFields;      // split 9
extern const FieldList kDisplacementFields;   // splits 10 and 11
extern const FieldList kNaTuneFields;         // split 12
extern const FieldList kTurbineKitFields;     // split 13

}  // namespace kestrin

#endif  // KESTRIN_FIELDS_CATEGORIES_ENGINE_TUNING_H

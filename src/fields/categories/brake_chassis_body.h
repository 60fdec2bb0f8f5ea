// Columns of the brake, chassis and body categories. Brake kits (split 1) and
// brake controllers (split 2) have no columns of their own: their lines end
// after the leading columns.
#ifndef KESTRIN_FIELDS_CATEGORIES_BRAKE_CHASSIS_BODY_H
#define KESTRIN_FIELDS_CATEGORIES_BRAKE_CHASSIS_BODY_H

#include "fields/field.h"

namespace kestrin {

extern const FieldList kChassisFields;          // split 4
extern const FieldList kWeightReductionFields;  // split 5
extern const FieldList kRacingBodyFields;       // split 6

}  // namespace kestrin

#endif  // KESTRIN_FIELDS_CATEGORIES_BRAKE_CHASSIS_BODY_H

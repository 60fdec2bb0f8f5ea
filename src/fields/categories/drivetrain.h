// Columns of the drivetrain and gearbox categories. Propeller shafts
// (split 17) have no columns of their own: their lines end after the value
// column.
#ifndef KESTRIN_FIELDS_CATEGORIES_DRIVETRAIN_H
#define KESTRIN_FIELDS_CATEGORIES_DRIVETRAIN_H

#include "fields/field.h"

namespace kestrin {

extern const FieldList kDrivetrainFields;  // split 14
extern const FieldList kFlywheelFields;    // split 15
extern const FieldList kClutchFields;      // split 16
extern const FieldList kGearboxFields;     // split 18

}  // namespace kestrin

#endif  // KESTRIN_FIELDS_CATEGORIES_DRIVETRAIN_H

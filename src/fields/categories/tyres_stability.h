// Columns of the tyre categories and of the stability aids ASC and TCS (one
// shared step). Rear-tyre rows carry no 32-bit value: their fields lie four
// bytes earlier than those of front-tyre rows.
#ifndef KESTRIN_FIELDS_CATEGORIES_TYRES_STABILITY_H
#define KESTRIN_FIELDS_CATEGORIES_TYRES_STABILITY_H

#include "fields/field.h"

namespace kestrin {

extern const FieldList kFrontTyreFields;     // split 23
extern const FieldList kRearTyreFields;      // split 24
extern const FieldList kStabilityAidFields;  // splits 28, 29

}  // namespace kestrin

#endif  // KESTRIN_FIELDS_CATEGORIES_TYRES_STABILITY_H

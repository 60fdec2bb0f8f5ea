// A field's description as the JSON export's field list gives it: name,
// offset, width, how it is shown, derived or not, and what the kind of value
// needs to be read back (scale, bias and decimals; factor; base offset;
// source).
#ifndef KESTRIN_TABLES_FIELD_JSON_H
#define KESTRIN_TABLES_FIELD_JSON_H

#include <nlohmann/json.hpp>

#include "fields/field.h"

namespace kestrin {

nlohmann::ordered_json FieldJson(const Field& field);

}  // namespace kestrin

#endif  // KESTRIN_TABLES_FIELD_JSON_H

/*
 * Builds one field's entry of the JSON export's field list; ordered_json keeps keys in the order
 * they are assigned, so reordering these lines reorders the output.
 */
#include "tables/field_json.h"

#include "fields/field_kind.h"

namespace kestrin {

nlohmann::ordered_json FieldJson(const Field& field) {
  nlohmann::ordered_json json;
  json["name"] = field.name;
  json["offset"] = field.offset;
  json["width"] = WidthName(field.width);
  json["shown"] = ShownName(field.shown);
  json["derived"] = IsDerived(field);
  if (field.shown == Shown::kScaled) {
    json["scale"] = field.scale;
    json["bias"] = field.bias;
    json["decimals"] = ShownDecimals(field);
  }
  // A factor of 1 is left out, so a missing key has to be read as 1.
  if (field.shown == Shown::kDecimal && field.factor != 1) json["factor"] = field.factor;
  if (field.shown == Shown::kRelative) json["base_offset"] = field.base_offset;
  if (field.source != nullptr) json["source"] = field.source;
  return json;
}

}  // namespace kestrin

#include "construct/string_lookup.h"

#include <cstdio>

#include "construct/catalogue.h"
#include "platform/convert.h"

namespace kestrin {

std::string_view LookUpString(const LineList* strings, size_t index) {
  if (strings == nullptr) return {};
  std::string_view line = strings->Line(index);
  return line.substr(0, line.find('\0'));
}

Status LookUpCataloguedName(const RowContext& context, size_t index, std::string_view* text) {
  *text = LookUpString(context.strings, index);
  if (context.catalogue == nullptr) return Status::Ok();
  char key[24];
  std::snprintf(key, sizeof key, "%zu", index);
  return context.catalogue->Write(context.section, key, Trim(*text));
}

}  // namespace kestrin

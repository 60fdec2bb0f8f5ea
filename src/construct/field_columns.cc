#include "construct/field_columns.h"

#include <cstdio>

#include "construct/catalogue.h"
#include "construct/field_text.h"
#include "platform/convert.h"

namespace kestrin {

Status AppendFieldColumns(const RowContext& context, const FieldList& fields, std::string* line) {
  RowView view;
  view.row = context.row;
  view.strings = context.strings;
  for (const Field& field : fields) {
    AppendLineText(field, view, line);
    if (field.catalogued && context.catalogue != nullptr) {
      char key[24];
      std::snprintf(key, sizeof key, "%lld", static_cast<long long>(StoredValue(field, view)));
      Status status = context.catalogue->Write(context.section, key, Trim(NameOf(field, view)));
      if (!status.ok()) return status;
    }
  }
  return Status::Ok();
}

}  // namespace kestrin

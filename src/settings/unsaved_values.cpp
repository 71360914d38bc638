/*
 * Compares two records field by field and copies the differing values into a third.
 */
#include "settings/unsaved_values.h"

#include <type_traits>
#include <variant>

#include "settings/field_table.h"

namespace tivro {

void PutBackUnsaved(const Settings& asFiled, const Settings& unsaved, Settings& loaded) {
  for (const FieldInfo& field : Fields()) {
    std::visit(
        [&](auto* target) {
          using Value = std::remove_pointer_t<decltype(target)>;
          // A field must yield the same value type for all three records; otherwise std::get
          // throws.
          const Value& value = *std::get<const Value*>(field.In(unsaved));
          if (value != *std::get<const Value*>(field.In(asFiled))) *target = value;
        },
        field.In(loaded));
  }
}

}  // namespace tivro

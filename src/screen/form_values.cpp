/*
 * Lists the form's changeable values with row and key: the nine of the field editor in its own
 * order, then those that F10, B and C change.
 */
#include "screen/form_values.h"

#include <array>

#include "screen/field_editor.h"

namespace tivro {

std::vector<FormValue> FormValues(Settings& record) {
  // The field editor's nine rows in its order: F2..F9 and T.
  static constexpr std::array<std::string_view, 9> kEditKeys = {"F2", "F3", "F4", "F5", "F6",
                                                                "F7", "F8", "F9", "T"};
  std::vector<FormValue> values;
  // Edit rows count from 1 but the keys from 0: edit row 9 takes kEditKeys[8], T.
  for (int editRow = 1; editRow <= static_cast<int>(kEditKeys.size()); ++editRow) {
    const EditableField& field = EditableFieldOf(editRow);
    values.push_back({field.formRow, kEditKeys[editRow - 1], field.setting(record)});
  }
  values.push_back({9, "F10", record.afterCopyAction});
  values.push_back({11, "B", record.pathModeText});
  values.push_back({11, "C", record.passwordModeText});
  return values;
}

}  // namespace tivro

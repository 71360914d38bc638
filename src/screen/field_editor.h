// The field editor: edits one text setting in place in its row's value field.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "settings/settings.h"

namespace tivro {

struct EditableField {
  int formRow;  // the row of the setup form (1..8 for F2..F9, 10 for T)
  int label;    // its rowLabel entry
  std::string& (*setting)(Settings&);
  std::optional<std::string_view> fallback;  // stored when the result is empty
};

// The field of editRow 1..9.
const EditableField& EditableFieldOf(int editRow);

// Edits the field of editRow; returns when the user accepts (Enter) or cancels
// (ESC or the right button). The pointer is hidden afterwards.
void EditField();

}  // namespace tivro

// What the setup screen makes of the data file's texts: the nine values the
// field editor changes are drawn in a value field 33 characters wide, and they
// and the three option lines are written as characters, so a control byte
// would act on the screen instead of showing. The tools hold values to this.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "settings/field_table.h"

namespace tivro {

// The width of the value field, and so the longest text the field editor makes.
inline constexpr std::size_t kMaximumFieldLength = 33;

// A row of the form that the field editor changes.
bool EditedOnScreen(const FieldInfo& field);
// A text the setup screen draws.
bool ShownOnScreen(const FieldInfo& field);

// Why the screen cannot show the value (code page 437) of the field as it is;
// nothing when it can.
std::optional<std::string> ScreenRefusal(const FieldInfo& field, std::string_view cp437);

}  // namespace tivro

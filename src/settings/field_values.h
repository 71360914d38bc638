// Field values at the edges, for tools: shown to a person, as JSON, and set
// from UTF-8 text so that the value comes back unchanged from the next load.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "settings/field_table.h"
#include "settings/settings.h"

namespace tivro {

// UTF-8 for a terminal: control bytes become their screen glyphs, so a stored
// text can never send escape sequences. The glyph of byte 0 is a blank like
// that of the space, so it is shown as the symbol for NUL to stay apart.
std::string ShownText(std::string_view cp437);
// Numbers in their written form without the blanks, texts as ShownText.
std::string ShownValue(const FieldInfo& field, const Settings& record);
// Numbers as JSON numbers (at their written precision), texts exactly as UTF-8.
nlohmann::json JsonValue(const FieldInfo& field, const Settings& record);

// Sets the field from UTF-8 text, processed as the load would (pageLines
// padded to 79, switches lower-cased, numbers rounded to their written
// precision). The glyphs ShownText gives for control bytes stand for those
// bytes. Gives the reason instead, and leaves the record as it was, when the
// text would not survive a save and a load, or, unless `raw`, when the screen
// cannot show it (see shown_fields.h). The field's own value is always taken
// back: a save then writes what any save of the record writes.
std::optional<std::string> AssignValue(const FieldInfo& field, std::string_view utf8,
                                       Settings& record, bool raw = false);

}  // namespace tivro

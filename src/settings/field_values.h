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
// text can never send escape sequences.
std::string ShownText(std::string_view cp437);
// Numbers in their written form without the blanks, texts as ShownText.
std::string ShownValue(const FieldInfo& field, const Settings& record);
// Numbers as JSON numbers (at their written precision), texts exactly as UTF-8.
nlohmann::json JsonValue(const FieldInfo& field, const Settings& record);

// Sets the field from UTF-8 text, processed as the load would (pageLines
// padded to 79, switches lower-cased, numbers rounded to their written
// precision). Gives the reason instead when the text would not survive a save
// and a load, and then leaves the record as it was.
std::optional<std::string> AssignValue(const FieldInfo& field, std::string_view utf8,
                                       Settings& record);

}  // namespace tivro

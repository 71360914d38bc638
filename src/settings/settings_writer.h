// Writing a Settings record as the data file: the 78 fields in line order, each
// in its text form and followed by CR LF, nothing after line 78.
#pragma once

#include <string>

#include "settings/field_table.h"
#include "settings/settings.h"

namespace tivro {

// The text a field is written as, without the line end: texts exactly as held,
// numbers in the number form (keptNumber4 like a real, keptDouble with 15 digits).
std::string WrittenText(const FieldInfo& field, const Settings& record);

// The whole file. A number that is not finite raises Overflow (6).
std::string SettingsBytes(const Settings& record);

// Replaces the file at the path (resolved as the reader resolves it, so an
// upper-case "TIVRO.DAT" is replaced and no second file appears) with the
// record. The old file survives any failure; a read-only one raises 70.
void WriteSettingsFile(const std::string& path, const Settings& record);

// Saves the program-wide settings into the data file in the home directory.
void WriteSettings();

}  // namespace tivro

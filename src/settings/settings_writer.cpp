/*
 * Walks the field table to turn a record into bytes, then replaces the file in one call.
 */
#include "settings/settings_writer.h"

#include <type_traits>
#include <variant>

#include "os/dos_file_io.h"
#include "settings/number_form.h"
#include "settings/settings_reader.h"

namespace tivro {

std::string WrittenText(const FieldInfo& field, const Settings& record) {
  return std::visit(
      [](const auto* value) -> std::string {
        using T = std::remove_cvref_t<decltype(*value)>;
        if constexpr (std::is_same_v<T, std::string>) {
          return *value;
        } else if constexpr (std::is_same_v<T, double>) {
          return FormatDouble(*value);
        } else {
          // Any type but text and double becomes a float and shares its number form.
          return FormatReal(static_cast<float>(*value));
        }
      },
      field.In(record));
}

std::string SettingsBytes(const Settings& record) {
  std::string bytes;
  for (const FieldInfo& field : Fields()) {
    bytes += WrittenText(field, record);
    // An empty text still gets its line, so later fields keep theirs.
    bytes += "\r\n";
  }
  return bytes;
}

void WriteSettingsFile(const std::string& path, const Settings& record) {
  // Built first, so an Overflow raised here leaves the old file untouched.
  const std::string bytes = SettingsBytes(record);
  os::ReplaceFile(ResolveDataFile(path), bytes);
}

void WriteSettings() {
  WriteSettingsFile(DataFilePath(), settings);
}

}  // namespace tivro

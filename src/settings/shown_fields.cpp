/*
 * Decides whether a field's value can stand on the setup screen. Two name lists sort the fields
 * into edited ones, which have a length limit, and option lines, which do not; both kinds must be
 * free of control bytes. Fields in neither list are never refused.
 */
#include "settings/shown_fields.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace tivro {
namespace {

constexpr std::array<std::string_view, 9> kEdited = {
    "copyPath1",     "copyPath2",           "workDir",
    "scannerName",   "scannerOptions",      "backupProgram",
    "msbackupSetup", "deleteBeforePacking", "textHeaderName"};
constexpr std::array<std::string_view, 3> kOptionLines = {"afterCopyAction", "pathModeText",
                                                          "passwordModeText"};

template <std::size_t N>
bool Among(const FieldInfo& field, const std::array<std::string_view, N>& names) {
  // Compares addresses, so the field must be the table's own entry; a copy matches no name.
  return std::any_of(names.begin(), names.end(),
                     [&](std::string_view name) { return FindField(name) == &field; });
}

bool IsControl(char c) {
  // Where char is signed, 0x94 would be negative and count as below 0x20 without this cast.
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

}  // namespace

bool EditedOnScreen(const FieldInfo& field) {
  return Among(field, kEdited);
}

bool ShownOnScreen(const FieldInfo& field) {
  return EditedOnScreen(field) || Among(field, kOptionLines);
}

std::optional<std::string> ScreenRefusal(const FieldInfo& field, std::string_view cp437) {
  // 33 characters pass, 34 are refused.
  if (EditedOnScreen(field) && cp437.size() > kMaximumFieldLength) {
    return fmt::format(
        "{} characters: the screen's value field holds {} and the editor takes no more",
        cp437.size(), kMaximumFieldLength);
  }
  if (!ShownOnScreen(field)) return std::nullopt;
  const auto control = std::find_if(cp437.begin(), cp437.end(), IsControl);
  if (control == cp437.end()) return std::nullopt;
  return fmt::format("the control character 0x{:02X} would act on the screen instead of showing",
                     static_cast<unsigned char>(*control));
}

}  // namespace tivro

/*
 * Builds the table of data-file fields at compile time and answers lookups by name. BuildTable
 * lists the fields in file order; each row carries a pair of function pointers, made from a
 * pointer to a Settings member, that lead from a record to the value. Code that walks the table
 * can therefore reach a value without naming its member. The table is constant, so the references
 * and pointers handed out stay valid for the whole run.
 */
#include "settings/field_table.h"

#include <type_traits>
#include <utility>

namespace tivro {
namespace {

// The entry number goes unused here; the parameter is there so that Plain and Entry share one
// function-pointer type in FieldInfo.
template <auto member>
FieldRef Plain(Settings& record, int) {
  return &(record.*member);
}
template <auto member>
ConstFieldRef PlainView(const Settings& record, int) {
  return &(record.*member);
}
template <auto list>
FieldRef Entry(Settings& record, int entry) {
  return &(record.*list)[entry];
}
template <auto list>
ConstFieldRef EntryView(const Settings& record, int entry) {
  return &(record.*list)[entry];
}

// A member type outside these four leaves the function without a return value, which stops the
// constexpr table from compiling.
template <typename T>
constexpr ValueType TypeOf() {
  if constexpr (std::is_same_v<T, float>) return ValueType::kReal;
  if constexpr (std::is_same_v<T, std::int16_t>) return ValueType::kInteger;
  if constexpr (std::is_same_v<T, double>) return ValueType::kDouble;
  if constexpr (std::is_same_v<T, std::string>) return ValueType::kText;
}

// Takes the value type from the member itself, so the table cannot disagree with the struct. The
// line number stays 0 until add in BuildTable sets it.
template <auto member>
constexpr FieldInfo Field(std::string_view name, ReadKind kind,
                          Processing processing = Processing::kNone) {
  using T = std::remove_cvref_t<decltype(std::declval<Settings&>().*member)>;
  return {0, name, 0, kind, TypeOf<T>(), processing, &Plain<member>, &PlainView<member>};
}

template <auto member>
constexpr FieldInfo Number(std::string_view name, Processing processing = Processing::kNone) {
  return Field<member>(name, ReadKind::kNumber, processing);
}

template <auto list>
constexpr FieldInfo ListEntry(std::string_view name, int entry, ReadKind kind,
                              Processing processing = Processing::kNone) {
  return {0, name, entry, kind, ValueType::kText, processing, &Entry<list>, &EntryView<list>};
}

constexpr std::array<FieldInfo, kFieldCount> BuildTable() {
  using enum ReadKind;
  using enum Processing;
  using S = Settings;
  std::array<FieldInfo, kFieldCount> table{};
  int filled = 0;
  auto add = [&](FieldInfo field) {
    // The line number follows from the position, so putting a field in the middle moves each later
    // one down a line in the file format.
    field.line = filled + 1;
    table[filled++] = field;
  };
  add(Number<&S::keptNumber1>("keptNumber1"));
  add(Number<&S::keptNumber2>("keptNumber2"));
  add(Number<&S::keptNumber3>("keptNumber3"));
  add(Number<&S::keptNumber4>("keptNumber4", kRoundToInteger));
  add(Number<&S::keptNumber5>("keptNumber5"));
  add(Number<&S::keptNumber6>("keptNumber6"));
  for (int entry = 1; entry <= 7; ++entry) {
    add(ListEntry<&S::pathList>("pathList", entry, kField, kCutTo33));
  }
  add(Number<&S::keptNumber7>("keptNumber7"));
  add(Field<&S::helpViewerOption>("helpViewerOption", kField));
  add(Field<&S::soundSwitch>("soundSwitch", kField, kLowerCase));
  add(Field<&S::dosSwitch>("dosSwitch", kField, kLowerCase));
  add(Field<&S::msbackupSetup>("msbackupSetup", kField));
  add(Field<&S::afterCopyAction>("afterCopyAction", kField));
  add(Field<&S::backupProgram>("backupProgram", kField));
  add(Number<&S::keptNumber8>("keptNumber8"));
  add(Field<&S::scannerName>("scannerName", kField));
  add(Field<&S::scannerOptions>("scannerOptions", kField));
  add(Field<&S::deleteBeforePacking>("deleteBeforePacking", kField));
  for (int entry = 1; entry <= 24; ++entry) {
    add(ListEntry<&S::pageLines>("pageLines", entry, kLine, kPadTo79));
  }
  for (int entry = 1; entry <= 10; ++entry) {
    add(ListEntry<&S::pairTextA>("pairTextA", entry, kLine));
    add(ListEntry<&S::pairTextB>("pairTextB", entry, kLine));
  }
  add(Number<&S::keptDouble>("keptDouble"));
  add(Field<&S::textHeaderName>("textHeaderName", kLine));
  add(Field<&S::keptText1>("keptText1", kLine));
  add(Field<&S::passwordModeText>("passwordModeText", kField));
  add(Field<&S::pathSwitchesA>("pathSwitchesA", kField));
  add(Field<&S::pathSwitchesB>("pathSwitchesB", kField));
  add(Field<&S::keptText2>("keptText2", kField));
  add(Number<&S::pathModeFlag>("pathModeFlag"));
  add(Field<&S::pathModeText>("pathModeText", kField));
  add(Number<&S::keptNumber9>("keptNumber9"));
  return table;
}

constexpr std::array<FieldInfo, kFieldCount> kTable = BuildTable();
static_assert(kTable.back().line == kFieldCount && kTable.back().base == "keptNumber9");
static_assert(kTable[24].base == "pageLines" && kTable[68].base == "keptDouble");

struct Alias {
  std::string_view name;
  std::string_view field;
};
constexpr Alias kAliases[] = {
    {"copyPath1", "pathList.4"}, {"copyPath2", "pathList.5"}, {"workDir", "pathList.7"}};

}  // namespace

std::string FieldInfo::Name() const {
  std::string name(base);
  if (entry != 0) {
    name += '.';
    name += std::to_string(entry);
  }
  return name;
}

const std::array<FieldInfo, kFieldCount>& Fields() {
  return kTable;
}

const FieldInfo* FindField(std::string_view name) {
  // An alias is swapped for the table name first, so workDir is searched as pathList.7. A bare
  // pathList finds nothing, because list entries carry their number in the name.
  for (const Alias& alias : kAliases) {
    if (alias.name == name) name = alias.field;
  }
  for (const FieldInfo& field : kTable) {
    if (field.Name() == name) return &field;
  }
  return nullptr;
}

std::string_view KindName(ReadKind kind) {
  switch (kind) {
    case ReadKind::kNumber:
      return "number";
    case ReadKind::kField:
      return "field";
    case ReadKind::kLine:
      return "line";
  }
  return "?";
}

std::string_view TypeName(ValueType type) {
  switch (type) {
    case ValueType::kReal:
      return "real";
    case ValueType::kInteger:
      return "integer";
    case ValueType::kDouble:
      return "double";
    case ValueType::kText:
      return "text";
  }
  return "?";
}

}  // namespace tivro

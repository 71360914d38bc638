// The layout of the data file, written down once: for each of its 78 lines the
// field it holds, how the line is read and what is done to the value on loading.
// The reader, the writer and the tivro-dat tool all walk this table.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "settings/settings.h"

namespace tivro {

enum class ReadKind { kNumber, kField, kLine };
enum class ValueType { kReal, kInteger, kDouble, kText };
enum class Processing { kNone, kCutTo33, kPadTo79, kLowerCase, kRoundToInteger };

inline constexpr int kFieldCount = 78;
inline constexpr std::size_t kPathListLimit = 33;
inline constexpr std::size_t kPageLineLength = 79;

// Where a field's value lives in a Settings record.
using FieldRef = std::variant<float*, std::int16_t*, double*, std::string*>;
using ConstFieldRef =
    std::variant<const float*, const std::int16_t*, const double*, const std::string*>;

struct FieldInfo {
  int line = 0;
  std::string_view base;  // the field's name, or the list's name for a list entry
  int entry = 0;          // the list entry number, 0 for a field of its own
  ReadKind kind = ReadKind::kNumber;
  ValueType type = ValueType::kReal;
  Processing processing = Processing::kNone;
  FieldRef (*locate)(Settings&, int entry) = nullptr;
  ConstFieldRef (*view)(const Settings&, int entry) = nullptr;

  // "keptNumber1", or "pathList.4" for a list entry.
  std::string Name() const;
  FieldRef In(Settings& record) const { return locate(record, entry); }
  ConstFieldRef In(const Settings& record) const { return view(record, entry); }
};

// The 78 fields in line order; Fields()[i] is line i + 1.
const std::array<FieldInfo, kFieldCount>& Fields();
// The field by its name ("scannerName", "pathList.4") or one of the aliases
// copyPath1, copyPath2 and workDir; nullptr when there is none.
const FieldInfo* FindField(std::string_view name);

std::string_view KindName(ReadKind kind);
std::string_view TypeName(ValueType type);

}  // namespace tivro

/*
 * Converts single fields between a Settings record and the UTF-8 text that tools show and accept.
 * Setting a value runs on a copy of the record: the text is turned into code page 437 or a number,
 * a text is checked against what the reader's scans would do to it, and the result is written and
 * read back as a test. The copy replaces the record after all of that succeeds. Refusals come back
 * as a reason in words, and an empty optional means the value was taken.
 */
#include "settings/field_values.h"

#include <cstdlib>
#include <type_traits>
#include <utility>
#include <variant>

#include "base/cp437.h"
#include "base/runtime_error.h"
#include "settings/number_form.h"
#include "settings/settings_reader.h"
#include "settings/settings_writer.h"
#include "settings/shown_fields.h"

namespace tivro {
namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Whole-line fields keep commas, quotes and leading blanks on reading, so none of these is refused
// here.
std::optional<std::string> LineTextRefusal(const FieldInfo& field, std::string_view text) {
  if (text.find_first_of("\r\n\x1a") != std::string_view::npos) {
    return "a line break or the end-of-file mark would end the line early";
  }
  if (field.processing == Processing::kPadTo79 && text.size() > kPageLineLength) {
    return "longer than 79 characters; the load would cut it";
  }
  return std::nullopt;
}

std::optional<std::string> FieldTextRefusal(const FieldInfo& field, std::string_view text) {
  if (text.find(',') != std::string_view::npos) {
    return "a comma would split the line into two fields";
  }
  if (text.find_first_of("\t\n") != std::string_view::npos) {
    return "a tab or line feed would be dropped on loading";
  }
  if (text.find_first_of("\r\x1a") != std::string_view::npos) {
    return "a carriage return or the end-of-file mark would end the field early";
  }
  // The reader skips blanks before a field and looks for a quote in first place alone; a trailing
  // blank or a later quote survives and is let through.
  if (!text.empty() && text.front() == ' ') return "a leading blank would be lost on loading";
  if (!text.empty() && text.front() == '"')
    return "a leading double quote would start a quoted text";
  if (field.processing == Processing::kCutTo33 && text.size() > kPathListLimit) {
    return "longer than 33 characters; the load would cut it";
  }
  return std::nullopt;
}

// The value as a save and the next load give it back.
std::optional<std::string> AssignNumber(const FieldInfo& field, std::string_view text,
                                        Settings& record) {
  // The whole text must be a number. The load is more lenient and reads 12x as 12, while here the
  // length 2 against size 3 refuses it.
  if (text.empty() || NumberLength(text) != text.size()) return "not a number";
  try {
    std::visit(
        [&](auto* value) {
          using T = std::remove_pointer_t<decltype(value)>;
          // Integers round with ties to even, so 2.5 becomes 2; a real keeps seven digits, so
          // 0.12345678 is held as the float nearest 0.1234568.
          if constexpr (std::is_same_v<T, std::int16_t>) {
            *value = ParseInteger(text);
          } else if constexpr (std::is_same_v<T, double>) {
            *value = SavedDouble(ParseDouble(text));
          } else if constexpr (std::is_same_v<T, float>) {
            *value = SavedReal(ParseReal(text));
          }
        },
        field.In(record));
  } catch (const RunTimeError&) {
    return "out of range for a " + std::string(TypeName(field.type));
  }
  return std::nullopt;
}

constexpr std::string_view kNulSymbol = "\u2400";

// UTF-8 with the NUL symbol for byte 0, as ShownText gives it.
std::string WithNulBytes(std::string_view utf8) {
  std::string text(utf8);
  // The symbol is three bytes in UTF-8 and shrinks to one, after which the search goes on behind
  // it.
  for (std::size_t at = 0; (at = text.find(kNulSymbol, at)) != std::string::npos; ++at) {
    text.replace(at, kNulSymbol.size(), 1, '\0');
  }
  return text;
}

std::string Processed(const FieldInfo& field, std::string value) {
  if (field.processing == Processing::kPadTo79) value.resize(kPageLineLength, ' ');
  if (field.processing == Processing::kLowerCase) value = LowerCased(value);
  return value;
}

// Sets the text; `unchanged` tells the caller that it is the field's own value.
std::optional<std::string> AssignText(const FieldInfo& field, std::string_view utf8, bool raw,
                                      Settings& record, bool& unchanged) {
  if (!IsValidUtf8(utf8)) return "not valid UTF-8";
  const std::optional<std::string> text = Utf8ToCp437(WithNulBytes(utf8));
  if (!text) return "holds a character that code page 437 does not have";
  if (!raw) {
    if (auto refusal = ScreenRefusal(field, *text)) return *refusal + " (--raw stores it)";
  }
  std::string& value = *std::get<std::string*>(field.In(record));
  std::string processed = Processed(field, *text);
  // Compared before the format rules, so a field loaded from the quoted text "a,b" can pass them
  // with its own value although a comma is otherwise refused.
  unchanged = processed == value;
  if (unchanged) return std::nullopt;
  // The checks get the text before processing; padding would already have cut 80 characters to 79
  // and hidden the loss.
  const std::optional<std::string> refusal = field.kind == ReadKind::kLine
                                                 ? LineTextRefusal(field, *text)
                                                 : FieldTextRefusal(field, *text);
  if (refusal) return refusal;
  value = std::move(processed);
  return std::nullopt;
}

}  // namespace

std::string ShownText(std::string_view cp437) {
  std::string utf8;
  for (const char c : cp437) {
    if (c == '\0') {
      utf8 += kNulSymbol;
    } else {
      // The cast keeps bytes above 0x7F from turning negative where char is signed.
      AppendUtf8(utf8, Cp437GlyphCodepoint(static_cast<std::uint8_t>(c)));
    }
  }
  return utf8;
}

std::string ShownValue(const FieldInfo& field, const Settings& record) {
  const std::string written = WrittenText(field, record);
  if (field.type == ValueType::kText) return ShownText(written);
  return std::string(Trimmed(written));
}

nlohmann::json JsonValue(const FieldInfo& field, const Settings& record) {
  switch (field.type) {
    case ValueType::kText:
      return Cp437ToUtf8(*std::get<const std::string*>(field.In(record)));
    case ValueType::kInteger:
      return *std::get<const std::int16_t*>(field.In(record));
    default:
      // Going through the written text gives a real 0.1 as 0.1, where widening the float would
      // give about 0.10000000149.
      return std::strtod(std::string(Trimmed(WrittenText(field, record))).c_str(), nullptr);
  }
}

std::optional<std::string> AssignValue(const FieldInfo& field, std::string_view utf8,
                                       Settings& record, bool raw) {
  Settings changed = record;
  bool unchanged = false;
  const std::optional<std::string> refusal = field.type == ValueType::kText
                                                 ? AssignText(field, utf8, raw, changed, unchanged)
                                                 : AssignNumber(field, utf8, changed);
  if (refusal) return refusal;
  if (unchanged) return std::nullopt;
  // Belt and braces: the written line must read back as the same value.
  Settings reread = changed;
  const std::string written = WrittenText(field, changed);
  // A text that ends early, at a comma for example, leaves bytes unread and makes ReadSingleField
  // return false.
  if (!ReadSingleField(written + "\r\n", field, reread) || WrittenText(field, reread) != written) {
    return "would not come back unchanged from the next load";
  }
  record = std::move(changed);
  return std::nullopt;
}

}  // namespace tivro

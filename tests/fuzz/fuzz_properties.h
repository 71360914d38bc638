// What must hold for any bytes given to the data-file loader or the picture
// decoder. The fuzz targets abort on a broken property; the corpus replay test
// runs the same checks in the normal test suite. Each check gives an empty
// text when all is well, else what went wrong. A run-time error is how a bad
// file fails and is fine; any other exception escapes to the caller.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "base/runtime_error.h"
#include "screen/picture_file.h"
#include "settings/field_table.h"
#include "settings/number_form.h"
#include "settings/settings.h"
#include "settings/settings_reader.h"
#include "settings/settings_writer.h"

namespace tivro::fuzz {

// Whether a text written on its own line is read back unchanged by its
// reading kind: a line read stops at CR and the end-of-file mark; a field read
// also at a comma, drops tabs and line feeds, skips leading blanks and treats
// a leading double quote as the start of a quoted text.
inline bool ReadsBackUnchanged(const std::string& text, ReadKind kind) {
  if (text.find_first_of("\r\x1a") != std::string::npos) return false;
  if (kind != ReadKind::kField) return true;
  if (text.find_first_of(",\t\n") != std::string::npos) return false;
  return text.empty() || (text.front() != ' ' && text.front() != '"');
}

// Whether a save carries every text of the record: only a quoted field can
// hold a text beyond that, and its save then shifts the fields by design.
inline bool SaveCarriesTheTexts(const Settings& record) {
  for (const FieldInfo& field : Fields()) {
    const ConstFieldRef value = field.In(record);
    const auto* text = std::get_if<const std::string*>(&value);
    if (text && !ReadsBackUnchanged(**text, field.kind)) return false;
  }
  return true;
}

// The record a save and the next load give back: numbers rounded to their
// written digits.
inline Settings AsSaved(Settings record) {
  for (const FieldInfo& field : Fields()) {
    std::visit(
        [](auto* value) {
          using T = std::remove_pointer_t<decltype(value)>;
          if constexpr (std::is_same_v<T, float>) {
            *value = SavedReal(*value);
          } else if constexpr (std::is_same_v<T, double>) {
            *value = SavedDouble(*value);
          }
        },
        field.In(record));
  }
  return record;
}

// The record the bytes load into; none when the load fails with a run-time
// error. `failure` gets a text when it fails with a number a load never raises.
inline std::optional<Settings> Loaded(std::string_view bytes, std::string& failure) {
  Settings record;
  LoadTrace trace;
  try {
    ReadSettings(bytes, record, &trace);
  } catch (const RunTimeError& error) {
    if (error.number() != kInputPastEnd && error.number() != kOverflow) failure = error.what();
    return std::nullopt;
  }
  if (trace.fields.size() != kFieldCount) failure = "the trace misses fields";
  return record;
}

// The loader fails only with a run-time error; what loads survives a save and
// a second load, and a second save writes the same bytes.
inline std::string CheckSettingsLoader(std::string_view bytes) {
  std::string failure;
  const std::optional<Settings> loaded = Loaded(bytes, failure);
  if (!loaded || !failure.empty()) return failure;
  std::string saved;
  try {
    saved = SettingsBytes(*loaded);
  } catch (const RunTimeError& error) {
    // Only a number that is not finite stops a save, and a load never gives one.
    return error.number() == kOverflow ? "" : error.what();
  }
  const std::optional<Settings> reloaded = Loaded(saved, failure);
  if (!failure.empty()) return "reloading the save: " + failure;
  if (!SaveCarriesTheTexts(*loaded)) return {};
  if (!reloaded) return "the save of a loaded record does not load";
  if (!(*reloaded == AsSaved(*loaded))) return "the save loads back to another record";
  if (SettingsBytes(*reloaded) != saved) return "a second save writes other bytes";
  return {};
}

// Data bytes a picture of that size takes in its file, with its dimensions.
inline std::size_t PictureDataSize(const Picture& picture) {
  const std::size_t slice = static_cast<std::size_t>((picture.width - 1) / 8 + 1);
  return 4 + 4 * slice * static_cast<std::size_t>(picture.height);
}

// The decoder fails only with a run-time error; what decodes is a sound
// picture, and its encoding decodes to the same picture.
inline std::string CheckPictureDecoder(std::string_view bytes) {
  Picture picture;
  try {
    picture = DecodePicture(bytes);
  } catch (const RunTimeError& error) {
    const int number = error.number();
    const bool known =
        number == kInputPastEnd || number == kBadFileMode || number == kIllegalFunctionCall;
    return known ? "" : error.what();
  }
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.colours.size() != static_cast<std::size_t>(picture.width) * picture.height) {
    return "a decoded picture of the wrong size";
  }
  for (const std::uint8_t colour : picture.colours) {
    if (colour > 15) return "a decoded colour beyond 15";
  }
  std::string encoded;
  try {
    encoded = EncodePicture(picture);
  } catch (const RunTimeError& error) {
    // Data beyond n reads as zeros, so a long file may decode to a picture
    // larger than its 16-bit length field can declare.
    const bool tooLarge =
        error.number() == kIllegalFunctionCall && PictureDataSize(picture) > 0xFFFF;
    return tooLarge ? "" : error.what();
  }
  if (!(DecodePicture(encoded) == picture)) return "the encoding decodes to another picture";
  return {};
}

}  // namespace tivro::fuzz

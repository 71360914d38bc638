// Get and set are inverse: what a tool shows of a field, given back to it,
// stores the field's own value, so that the file becomes what any save of it
// writes. Over every field, of a file the screen can show and of one it cannot.
#include "settings/field_values.h"

#include <gtest/gtest.h>

#include <string>

#include "settings/field_table.h"
#include "settings/settings_reader.h"
#include "settings/settings_writer.h"
#include "support/sample_data_file.h"

namespace tivro {
namespace {

using testing::SampleBytes;
using testing::SampleWith;

Settings Loaded(const std::string& bytes) {
  Settings record;
  ReadSettings(bytes, record);
  return record;
}

// Loadable, though not all of it survives a save: a quoted text keeps its
// leading blank and comma; control bytes in carried and shown texts.
std::string FileTheScreenCannotShow() {
  std::string controls;
  for (int byte = 0; byte < 0x20; ++byte) {
    if (byte != '\r' && byte != 0x1a) controls += static_cast<char>(byte);
  }
  controls += '\x7f';
  return SampleWith({{71, controls},
                     {75, "\" lead, comma\""},
                     {22, "S\x01\x1f"},
                     {70, std::string(40, 'K')},
                     {1, "1.23456789"}});
}

TEST(FieldValues, WhatIsShownSetsTheFieldsOwnValue) {
  const struct {
    const char* what;
    std::string bytes;
    bool raw;
  } files[] = {
      {"what the screen cannot show, with --raw", FileTheScreenCannotShow(), true},
      {"the sample", SampleBytes(), false},
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file.what);
    const Settings loaded = Loaded(file.bytes);
    const std::string saved = SettingsBytes(loaded);
    for (const FieldInfo& field : Fields()) {
      SCOPED_TRACE(field.Name());
      Settings record = loaded;
      EXPECT_EQ(AssignValue(field, ShownValue(field, loaded), record, file.raw), std::nullopt);
      EXPECT_EQ(WrittenText(field, record), WrittenText(field, loaded));
      EXPECT_TRUE(SettingsBytes(record) == saved) << "another field changed";
    }
  }
  EXPECT_EQ(SettingsBytes(Loaded(SampleBytes())), SampleBytes());
}

// Into a record that holds something else, each value of the sample is
// stored as its own: the shown form is no lossy picture of it.
TEST(FieldValues, EveryShownValueOfTheSampleCanBeSetAfresh) {
  const Settings sample = Loaded(SampleBytes());
  for (const FieldInfo& field : Fields()) {
    SCOPED_TRACE(field.Name());
    Settings record;
    EXPECT_EQ(AssignValue(field, ShownValue(field, sample), record), std::nullopt);
    EXPECT_EQ(WrittenText(field, record), WrittenText(field, sample));
  }
}

}  // namespace
}  // namespace tivro

// The field editor through the whole front end: a row's key opens it, the
// keys that follow decide what is stored (or that it is still editing).
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "settings/program_state.h"
#include "settings/settings.h"
#include "support/front_end_run.h"
#include "support/sample_data_file.h"

namespace tivro {
namespace {

using testing::FrontEndRun;

struct Row {
  const char* key;  // the key that opens the editor on this row
  int dataLine;     // the data file line of its setting
  const std::string& (*value)();
};

const Row kF2{"F2", 10, []() -> const std::string& { return settings.copyPath1(); }};
const Row kF3{"F3", 11, []() -> const std::string& { return settings.copyPath2(); }};
const Row kF4{"F4", 13, []() -> const std::string& { return settings.workDir(); }};
const Row kF5{"F5", 22, []() -> const std::string& { return settings.scannerName; }};
const Row kF6{"F6", 23, []() -> const std::string& { return settings.scannerOptions; }};
const Row kF7{"F7", 20, []() -> const std::string& { return settings.backupProgram; }};
const Row kF8{"F8", 18, []() -> const std::string& { return settings.msbackupSetup; }};
const Row kF9{"F9", 24, []() -> const std::string& { return settings.deleteBeforePacking; }};
const Row kT{"T", 70, []() -> const std::string& { return settings.textHeaderName; }};

std::string Repeated(const std::string& step, int count) {
  std::string steps;
  for (int i = 0; i < count; ++i) steps += step + "\n";
  return steps;
}

const std::string kBackspace = "key Backspace\n";
const std::string k29 = "abcdefghijklmnopqrstuvwxyzABC";  // with "SCAN", 33 characters
const std::string k33 = "SCAN" + k29;
const std::string k40 = "0123456789012345678901234567890123456789";

struct Case {
  const char* what;
  const Row& row;
  std::optional<std::string> stored;  // the data file's value; none: the sample's
  std::string keys;
  std::string result;    // the stored value, or the edit text while still editing
  bool accepted = true;  // false: the editor still waits for a key
};

void Check(const Case& c) {
  SCOPED_TRACE(c.what);
  FrontEndRun run;
  if (c.stored) run.Home().Write("tivro.dat", testing::SampleWith({{c.row.dataLine, *c.stored}}));
  ASSERT_EQ(run.Run(std::string("key ") + c.row.key + "\n" + c.keys), 0);
  if (c.accepted) {
    EXPECT_EQ(program.editRow, 0) << "still editing";
    EXPECT_EQ(c.row.value(), c.result);
  } else {
    EXPECT_NE(program.editRow, 0) << "accepted";
    EXPECT_EQ(program.editText, c.result);
    EXPECT_EQ(c.row.value(), c.stored.value_or("?")) << "stored before the end";
  }
}

TEST(FieldEditor, AcceptsOnlyItsCharacters) {
  const Case cases[] = {
      {"typing appends", kF2, {}, "type X1\nkey Enter", "A:\\X1"},
      {"colon and backslash",
       kF4,
       {},
       Repeated("key Backspace", 3) + "type D:\\TEMP\\\nkey Enter",
       "D:\\TEMP\\"},
      {"every accepted character",
       kF7,
       {},
       "type *+-./09:<=>?@AZ[\\]^_`az\nkey Enter",
       "*+-./09:<=>?@AZ[\\]^_`az"},
      {"comma, semicolon, umlauts and other keys are dropped",
       kF7,
       {},
       "type a,b;c\u00e4\u00d6\u00fc\u00df!\"#$%&'(){|}~\nkey Tab\nkey Delete\nkey Up\nkey Home\n"
       "key F3\nkey Alt+X\nkey Enter",
       "abc"},
      {"space and cursor right add a blank",
       kF2,
       {},
       "key Space\nkey Right\ntype x\nkey Enter",
       "A:\\  x"},
      {"cursor left deletes", kF6, {}, "key Left\nkey Left\nkey Enter", "/SUB "},
      {"backspace on an empty text does nothing",
       kF7,
       {},
       kBackspace + kBackspace + "type q\nkey Enter",
       "q"},
      {"the left button does nothing", kF5, {}, "click left 300 166\ntype X\nkey Enter", "SCANX"},
  };
  for (const Case& c : cases) Check(c);
}

TEST(FieldEditor, EscAndTheRightButtonRestoreTheOldValue) {
  const Case cases[] = {
      {"Esc", kF2, {}, "type xyz\nkey Esc", "A:\\"},
      {"right button", kF5, {}, "type xyz\nclick right 400 166", "SCAN"},
      {"an empty old value gets its default", kF2, "", "type x\nkey Esc", "A:\\"},
  };
  for (const Case& c : cases) Check(c);
}

TEST(FieldEditor, EmptiedRowsOneToEightGetTheirDefaults) {
  const std::string emptied = kBackspace + "key Enter";
  const Case cases[] = {
      {"F2", kF2, "Q", emptied, "A:\\"},
      {"F3", kF3, "Q", emptied, "B:\\"},
      {"F4", kF4, "Q", emptied, "C:\\"},
      {"F5", kF5, "Q", emptied, "SCAN"},
      {"F6", kF6, "Q", emptied, "/SUB /A"},
      {"F7", kF7, "Q", emptied, ""},
      {"F8", kF8, "Q", emptied, "TIVRO-CF.SET"},
      {"F9", kF9, "Q", emptied, ""},
      {"T", kT, "Q", emptied, ""},
      {"T as typed", kT, "Q", "type abc\nkey Enter", "Qabc"},
  };
  for (const Case& c : cases) Check(c);
}

TEST(FieldEditor, KeepsTheTextAtThirtyThreeCharacters) {
  const Case cases[] = {
      {"the 33rd character", kF5, {}, "type " + k29 + "\nkey Enter", k33},
      {"a 34th replaces the 33rd",
       kF5,
       {},
       "type " + k29 + "Z\nkey Enter",
       k33.substr(0, 32) + "Z"},
      {"backspace at 33",
       kF5,
       {},
       "type " + k29 + "\n" + kBackspace + "key Enter",
       k33.substr(0, 32)},
      {"backspace after a replaced 33rd",
       kF5,
       {},
       "type " + k29 + "Z\n" + kBackspace + "key Enter",
       k33.substr(0, 32)},
  };
  for (const Case& c : cases) Check(c);
}

// Only a value from the data file can be longer than 33 characters.
TEST(FieldEditor, ALongerValueMustShrinkBeforeEnterTakesIt) {
  const Case cases[] = {
      {"Enter refused", kF5, k40, "key Enter", k40, false},
      {"backspace removes two", kF5, k40, kBackspace + "key Enter", k40.substr(0, 38), false},
      {"34 are still too many", kF5, k40, Repeated("key Backspace", 3) + "key Enter",
       k40.substr(0, 34), false},
      {"32 fit", kF5, k40, Repeated("key Backspace", 4) + "key Enter", k40.substr(0, 32)},
      {"typing cuts to 32 and the new one", kF5, k40, "type Z\nkey Enter", k40.substr(0, 32) + "Z"},
  };
  for (const Case& c : cases) Check(c);
}

// The editor's polls do not move the place the re-entry puts the pointer
// back to: after a right-button cancel the pointer returns to (320, 360),
// row T, where the button still held asks for that row's help.
TEST(FieldEditor, ThePointerMovedDuringTheEditGoesBackAfterIt) {
  FrontEndRun run;
  ASSERT_EQ(run.Run("key F2\nmove 100 200\ndown right\nup right"), 0);
  const auto viewers = run.Events("run");
  ASSERT_FALSE(viewers.empty());
  EXPECT_TRUE(viewers.front()["cmd"].get<std::string>().ends_with(" 437"))
      << viewers.front()["cmd"];
}

// The screen a script leaves, as colour indices.
std::vector<std::uint8_t> ScreenAfter(const std::string& script) {
  FrontEndRun run;
  EXPECT_EQ(run.Run(script), 0) << script;
  return run.Screen().indices;
}

// Cancelling draws the old value over the whole field, cursor included.
TEST(FieldEditor, CancelLeavesTheScreenOfAnUnchangedAccept) {
  EXPECT_EQ(ScreenAfter("key F2\ntype xyz\nkey Esc"), ScreenAfter("key F2\nkey Enter"));
}

// On an empty text the cursor stands in the field's first cell, where the
// next text reads its background colour. The font's shade glyph 177 has its
// top-left pixel set, so that background turns yellow: enable this once the
// glyph starts with a clear pixel, as the VGA font's does.
TEST(FieldEditor, AnEmptyTextLeavesTheFieldsLookAlone) {
  const std::string backspaces = Repeated("key Backspace", 3);
  EXPECT_EQ(ScreenAfter("key F7\n" + backspaces), ScreenAfter("key F7"));
  EXPECT_EQ(ScreenAfter("key F2\n" + backspaces + "key Enter"), ScreenAfter("key F2\nkey Enter"));
}

}  // namespace
}  // namespace tivro

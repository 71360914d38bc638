/*
 * Loads a prepared data file into a front end run, presses the key or button for the defaults or
 * for saving, and compares the data file left behind byte for byte. Choosing the defaults changes
 * the loaded values alone; the file changes once a save follows. A save writes values in their
 * processed form, so a file can change with no option touched. Expected files are built from the
 * sample by naming the lines that differ.
 */
#include <gtest/gtest.h>

#include <string>

#include "actions/action_test_support.h"
#include "settings/default_settings.h"
#include "support/front_end_run.h"

namespace tivro {
namespace {

using testing::DataLines;
using testing::FrontEndRun;
using testing::SampleBytes;
using testing::SampleWith;

// Lines the defaults leave alone, changed too, so that keeping them shows.
const DataLines kOthersChanged = {
    {7, "D:\\ANDERS\\"}, {12, "D:\\TEXTE\\"}, {15, "/X"}, {16, "ton=aus"}, {75, "ZIP"},
};

std::string NotDefaultsFile() {
  DataLines lines = testing::NotDefaults();
  lines.insert(kOthersChanged.begin(), kOthersChanged.end());
  return SampleWith(lines);
}

// The expected file is the sample plus kOthersChanged alone, which works because the sample
// already holds the default values.
TEST(Defaults, ThenSaveWritesTheFifteenValuesAndKeepsEveryOtherLine) {
  for (const char* press : {"key W", "key w", "click left 280 440"}) {
    SCOPED_TRACE(press);
    FrontEndRun run;
    run.Home().Write("tivro.dat", NotDefaultsFile());
    EXPECT_EQ(run.Run(std::string(press) + "\nkey S"), 0);
    EXPECT_EQ(run.DataFile(), SampleWith(kOthersChanged));
  }
}

TEST(Defaults, ThenLeavingKeepsTheFile) {
  FrontEndRun run;
  run.Home().Write("tivro.dat", NotDefaultsFile());
  EXPECT_EQ(run.Run("key W\nkey Esc"), 0);
  EXPECT_EQ(run.DataFile(), NotDefaultsFile());
}

TEST(Defaults, MakeUnknownOptionTextsToggleAgain) {
  FrontEndRun run;
  run.Home().Write("tivro.dat", SampleWith({{72, "Codewort nach Wahl"}, {77, "Nach Wahl"}}));
  EXPECT_EQ(run.Run("key W\nkey B\nkey C\nkey S"), 0);
  EXPECT_EQ(run.DataFile(), SampleWith({{72, std::string(kArchiveWithPassword)},
                                        {73, "ari1"},
                                        {74, "ai1"},
                                        {76, " 0 "},
                                        {77, std::string(kWithoutPathStructure)}}));
}

TEST(Save, RightAfterLoadingWritesTheProcessedFile) {
  // The first 33 of these 40 characters end in "\TAGESWE".
  const std::string fortyCharacters = "C:\\TIVRO\\ARCHIV\\SICHERUNG\\TAGESWERTE\\ALT";
  const struct {
    const char* name;
    DataLines read;
    DataLines written;
  } cases[] = {
      {"the sample, already in its processed form", {}, {}},
      {"the sound switch lower-cased", {{16, "TON=AUS"}}, {{16, "ton=aus"}}},
      {"a 40-character path cut to 33",
       {{7, fortyCharacters}},
       {{7, fortyCharacters.substr(0, 33)}}},
      {"a short page line padded to 79", {{30, "kurz"}}, {{30, "kurz" + std::string(75, ' ')}}},
      {"a number in its written form", {{4, "2.6"}}, {{4, " 3 "}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FrontEndRun run;
    run.Home().Write("tivro.dat", SampleWith(c.read));
    EXPECT_EQ(run.Run("key s"), 0);
    EXPECT_EQ(run.DataFile(), SampleWith(c.written));
  }
}

TEST(Save, ClickOnTheButtonSavesButNotPastItsHitArea) {
  // The upper case makes a save visible, since saving turns TON=AN into the sample's ton=an. The
  // clicks at 535 and 537 bracket the right edge of the button.
  const std::string changed = SampleWith({{16, "TON=AN"}});
  const struct {
    int x;
    bool saves;
  } clicks[] = {{450, true}, {535, true}, {537, false}};
  for (const auto& click : clicks) {
    SCOPED_TRACE(click.x);
    FrontEndRun run;
    run.Home().Write("tivro.dat", changed);
    EXPECT_EQ(run.Run("click left " + std::to_string(click.x) + " 440"), 0);
    EXPECT_EQ(run.DataFile(), click.saves ? SampleBytes() : changed);
  }
}

}  // namespace
}  // namespace tivro

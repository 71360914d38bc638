#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "actions/action_test_support.h"
#include "settings/default_settings.h"
#include "support/front_end_run.h"

namespace tivro {
namespace {

using testing::DataLines;
using testing::FrontEndRun;
using testing::SampleBytes;
using testing::SampleWith;

struct Toggle {
  const char* name;
  std::vector<std::string> triggers;  // script steps that each flip it once
  DataLines flippedOnce;              // what a save writes after one flip of the sample
  DataLines unknownText;              // a data file line that neither of its texts is
};

const std::vector<Toggle>& Toggles() {
  static const std::vector<Toggle> toggles = {
      {"F10",
       {"key F10", "click left 100 325"},
       {{19, std::string(kDeleteSourceFile)}},
       {{19, "Quelldatei behalten"}}},
      {"B",
       {"key B", "key b", "click left 100 390"},
       {{73, "ari1"}, {74, "ai1"}, {76, " 0 "}, {77, std::string(kWithoutPathStructure)}},
       {{77, "Archivieren nach Wahl"}}},
      // The password line changes neither the switch strings nor the flag.
      {"C",
       {"key C", "key c", "click left 400 390"},
       {{72, std::string(kArchiveWithPassword)}},
       {{72, "Codewort nach Wahl"}}},
  };
  return toggles;
}

std::string SavedAfter(const std::string& dataFile, const std::string& steps) {
  FrontEndRun run;
  run.Home().Write("tivro.dat", dataFile);
  EXPECT_EQ(run.Run(steps + "\nkey S"), 0);
  return run.DataFile();
}

TEST(PackingOptions, OneFlipSavesTheOtherValueAndTwoGiveBackTheFile) {
  for (const Toggle& toggle : Toggles()) {
    for (const std::string& trigger : toggle.triggers) {
      SCOPED_TRACE(std::string(toggle.name) + ": " + trigger);
      EXPECT_EQ(SavedAfter(SampleBytes(), trigger), SampleWith(toggle.flippedOnce));
      EXPECT_EQ(SavedAfter(SampleBytes(), trigger + "\n" + trigger), SampleBytes());
    }
  }
}

TEST(PackingOptions, UnknownTextMakesKeyAndClickDoNothing) {
  for (const Toggle& toggle : Toggles()) {
    SCOPED_TRACE(toggle.name);
    const std::string dataFile = SampleWith(toggle.unknownText);
    FrontEndRun run;
    run.Home().Write("tivro.dat", dataFile);
    std::string steps;
    for (const std::string& trigger : toggle.triggers) steps += trigger + "\n";
    EXPECT_EQ(run.Run(steps + "key S"), 0);
    EXPECT_EQ(run.DataFile(), dataFile);
    EXPECT_EQ(run.Events("tone").size(), 1u) << "only the save sounds";
  }
}

TEST(PackingOptions, UnknownTextLetsTheChainGoOnToLaterEntries) {
  // Left held on row F10 while "S" comes in: with a known text the toggle
  // takes the pass, with an unknown one the save further down the chain does.
  FrontEndRun run;
  run.Home().Write("tivro.dat", SampleWith({{19, "Quelldatei behalten"}, {17, "DOS=AUTO"}}));
  EXPECT_EQ(run.Run("move 100 325\ndown left\nkey S\nup left"), 0);
  EXPECT_EQ(run.DataFile(), SampleWith({{19, "Quelldatei behalten"}}))
      << "the save wrote the switch lower-cased";
}

// The milliseconds from each click tone of the log to the first driver call
// after it, the re-entry's: the pressed look's wait lies between.
std::vector<int> FromToneToNextMouseCall(const std::string& log) {
  std::vector<int> gaps;
  std::optional<int> toneAt;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    const auto event = nlohmann::json::parse(line);
    if (event["ev"] == "tone") toneAt = event["t"].get<int>();
    if (event["ev"] == "mouse" && toneAt)
      gaps.push_back(event["t"].get<int>() - *std::exchange(toneAt, {}));
  }
  return gaps;
}

TEST(PackingOptions, HeldButtonFlipsAgainAfterAboutAThirdOfASecond) {
  FrontEndRun run;
  EXPECT_EQ(run.Run("move 100 325\ndown left\nwait 1000\nup left\nkey S"), 0);
  auto flips = run.Events("tone");
  ASSERT_GE(flips.size(), 4u);
  flips.pop_back();  // the save's
  for (std::size_t i = 1; i < flips.size(); ++i) {
    const auto gap = flips[i]["t"].get<int>() - flips[i - 1]["t"].get<int>();
    EXPECT_GE(gap, 274) << "flip " << i << " came before the 0.3 s wait (5 ticks) was over";
    EXPECT_LE(gap, 400) << "flip " << i;
  }
  // The pressed look lasts exactly the 5 ticks of 0.3 s, 275 ms of the
  // virtual clock; the tone sounds meanwhile and takes none of it.
  const std::vector<int> pressed = FromToneToNextMouseCall(run.Log());
  ASSERT_GE(pressed.size(), flips.size());
  for (std::size_t i = 0; i < flips.size(); ++i) EXPECT_EQ(pressed[i], 275) << "flip " << i;
  const bool flippedOddTimes = flips.size() % 2 == 1;
  EXPECT_EQ(run.DataFile(), flippedOddTimes ? SampleWith(Toggles()[0].flippedOnce) : SampleBytes());
}

}  // namespace
}  // namespace tivro

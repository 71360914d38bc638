// The start of the front end: the VGA check before anything else, the data
// file that must be there, and a data file that cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frame/front_end_checks.h"
#include "kit/mouse.h"
#include "support/front_end_run.h"

namespace tivro {
namespace {

using testing::FrontEndRun;
using Texts = std::vector<std::string>;

TEST(Start, WithoutVgaOnlyTheVgaMessageShowsEvenWithoutADataFile) {
  for (const bool withDataFile : {true, false}) {
    SCOPED_TRACE(withDataFile ? "with data file" : "without data file");
    FrontEndRun run;
    if (!withDataFile) std::filesystem::remove(run.Home().Path() / "tivro.dat");
    run.Options().displayAvailable = false;
    EXPECT_EQ(run.Run("key Esc"), 1);
    EXPECT_EQ(testing::Printed(run),
              Texts{"\r\n\r\n                 Eine VGA-Grafikkarte wird ben\u00f6tigt !!!\r\n"});
    EXPECT_EQ(testing::TextRow(run.Pc(), 3),
              "                 Eine VGA-Grafikkarte wird ben\x94tigt !!!");
    EXPECT_EQ(testing::Modes(run), Texts{});
    EXPECT_EQ(testing::HandOvers(run), Texts{});
  }
}

TEST(Start, AMissingDataFileEndsWithItsMessage) {
  FrontEndRun run;
  std::filesystem::remove(run.Home().Path() / "tivro.dat");
  EXPECT_EQ(run.Run("key Esc"), 1);
  EXPECT_EQ(testing::Printed(run), Texts{"Datendatei fehlt !\r\n"});
  EXPECT_EQ(testing::TextRow(run.Pc(), 1), "Datendatei fehlt !");
  EXPECT_EQ(testing::Modes(run), Texts{});
}

// The search finds the directory, the open fails; the restart fails the same
// way, and the front end leaves to the text screen instead of trying for ever.
TEST(Start, ADirectoryNamedLikeTheDataFileFailsAndEndsTheRestarts) {
  FrontEndRun run;
  std::filesystem::remove(run.Home().Path() / "tivro.dat");
  std::filesystem::create_directory(run.Home().Path() / "tivro.dat");
  EXPECT_EQ(run.Run("key Esc"), 1);
  const std::vector<int> errors = testing::Errors(run);
  EXPECT_EQ(errors, (std::vector<int>{75, 75}));  // path/file access error
  EXPECT_EQ(testing::Modes(run), Texts{"text"});
  EXPECT_EQ(testing::HandOvers(run), Texts{});
}

// The first re-entry puts the pointer at (320, 360), whatever an earlier run
// in the same process left in the mouse state.
TEST(Start, TheMouseStateStartsAfresh) {
  mouseX = 100;
  mouseY = 200;
  FrontEndRun run;
  EXPECT_EQ(run.Run(""), 0);
  EXPECT_EQ(run.Pc().Mouse().X(), 320);
  EXPECT_EQ(run.Pc().Mouse().Y(), 360);
}

}  // namespace
}  // namespace tivro

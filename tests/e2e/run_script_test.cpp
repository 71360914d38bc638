// scripts/run.sh's choice of where to show the setup screen, after its build:
// a window where there is a display, else this terminal, else a screenshot;
// and a screenshot too when the window cannot be opened. The build steps and
// the front end are stand-ins here: the choice is what is tested.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frame/front_end_checks.h"
#include "support/golden_image.h"
#include "support/home_copy.h"
#include "support/run_program.h"
#include "support/scratch_directory.h"

namespace tivro {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// Tells how it was started, and ends with the status it is given.
constexpr const char* kFrontEndStandIn = R"sh(#!/bin/sh
if [ -t 0 ] && [ -t 1 ]; then where=terminal; else where=none; fi
echo "front end started: $where ${DISPLAY:-no-display} args=$#"
exit "${STAND_IN_STATUS:-0}"
)sh";

// A copy of the source tree's run.sh with its build steps stood in for and
// the built demo home in place.
class RunScript : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(tree_.Path() / "scripts");
    fs::copy_file(fs::path(TIVRO_SOURCE_DIR) / "scripts/run.sh", tree_.Path() / "scripts/run.sh");
    WriteProgram(tree_.Path() / "scripts/install-deps.sh", "#!/bin/sh\nexit 0\n");
    fs::create_directories(tools_.Path());
    WriteProgram(tools_.Path() / "cmake", "#!/bin/sh\nexit 0\n");
    fs::create_directories(Home());
    testing::CopyHome(Home());
    fs::remove(Home() / "tivroset");
    WriteProgram(Home() / "tivroset", kFrontEndStandIn);
  }

  static void WriteProgram(const fs::path& path, const std::string& text) {
    std::ofstream(path) << text;
    fs::permissions(path, fs::perms(0755));
  }
  fs::path Home() const { return tree_.Path() / "build/release/home"; }
  std::string Shot() const { return (tree_.Path() / "build/release/setup-screen.png").string(); }

  // run.sh in the environment given, with a terminal or without one.
  testing::ProgramResult Run(const std::vector<std::string>& environment, bool terminal) {
    std::vector<std::string> arguments{"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY",
                                       "PATH=" + tools_.Path().string() + ":/usr/bin:/bin"};
    arguments.insert(arguments.end(), environment.begin(), environment.end());
    const std::string script = (tree_.Path() / "scripts/run.sh").string();
    if (terminal) {
      arguments.insert(arguments.end(), {"script", "-qec", "bash '" + script + "'",
                                         (tree_.Path() / "typescript").string()});
    } else {
      arguments.insert(arguments.end(), {"bash", script});
    }
    return testing::RunBuiltProgram("/usr/bin/env", arguments);
  }

  testing::ScratchDirectory tree_;
  testing::ScratchDirectory tools_;
};

TEST_F(RunScript, WithoutADisplayTheTerminalShowsTheSetupScreen) {
  const auto result = Run({}, true);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_THAT(result.out,
              HasSubstr("There is no display: opening the setup screen in this terminal"));
  EXPECT_THAT(result.out, HasSubstr("front end started: terminal no-display args=0"));
  EXPECT_FALSE(fs::exists(Shot()));
}

TEST_F(RunScript, WithoutADisplayOrATerminalAScreenshotIsTaken) {
  const auto result = Run({}, false);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_THAT(result.out, HasSubstr("and no terminal, so here is a screenshot"));
  EXPECT_THAT(result.out, Not(HasSubstr("front end started")));
  EXPECT_TRUE(testing::MatchesGoldenImage(testing::ScreenOfShot(Shot()),
                                          testing::ExpectedScreen("after_start"),
                                          testing::kOwnedElsewhere));
}

TEST_F(RunScript, AWindowThatCannotOpenGivesAScreenshotToo) {
  const auto result = Run({"DISPLAY=:1999", "STAND_IN_STATUS=1"}, false);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_THAT(result.out, HasSubstr("front end started: none :1999 args=0"));
  EXPECT_THAT(result.out, HasSubstr("The window could not be opened, so here is a screenshot"));
  EXPECT_TRUE(fs::exists(Shot()));
}

}  // namespace
}  // namespace tivro

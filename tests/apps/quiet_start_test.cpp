// tivroset without a display: the system's own message on the terminal, the
// reason on standard error, and nothing of the libraries beneath unless
// TIVRO_DEBUG=1 asks for them; without a data file, the path looked at.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/home_copy.h"
#include "support/run_program.h"
#include "support/scratch_directory.h"

namespace tivro {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(QuietStart, WithoutADisplayStandardErrorSaysWhyAndNoLibraryTalks) {
  const struct {
    std::vector<std::string> environment;
    std::string reason;
    bool librariesTalk = false;
  } cases[] = {
      {{"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"},
       "tivroset: no display: neither DISPLAY nor WAYLAND_DISPLAY is set\n"},
      {{"-u", "WAYLAND_DISPLAY", "DISPLAY=:1999"}, "tivroset: the window could not be opened: "},
      {{"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "TIVRO_SCALE=0"},
       "tivroset: TIVRO_SCALE=0 ignored: a whole number 1 to 16\n"},
      {{"-u", "DISPLAY", "WAYLAND_DISPLAY=tivro-nowhere", "TIVRO_DEBUG=1"},
       "tivroset: the window could not be opened: ",
       true},
  };
  for (const auto& c : cases) {
    // Without XDG_RUNTIME_DIR the Wayland library complains when SDL probes it.
    std::vector<std::string> arguments{"-u", "TIVRO_DEBUG",    "-u", "SDL_VIDEODRIVER",
                                       "-u", "XDG_RUNTIME_DIR"};
    arguments.insert(arguments.end(), c.environment.begin(), c.environment.end());
    // What the system's libraries keep for the whole run is theirs, not a leak of ours.
    arguments.insert(arguments.end(), {"LSAN_OPTIONS=suppressions=" TIVRO_TEST_DIR
                                       "/e2e/window_leaks.supp:print_suppressions=0",
                                       TIVRO_HOME_DIR "/tivroset"});
    const auto result = testing::RunBuiltProgram("/usr/bin/env", arguments);
    SCOPED_TRACE(c.reason);
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.out, HasSubstr("Eine VGA-Grafikkarte wird benötigt !!!"));
    EXPECT_THAT(result.err, HasSubstr(c.reason));
    if (c.librariesTalk) {
      EXPECT_THAT(result.err, HasSubstr("XDG_RUNTIME_DIR"));
    } else {
      EXPECT_THAT(result.err, Not(HasSubstr("XDG_RUNTIME_DIR")));
    }
  }
}

// Neither the program's directory nor TIVRO_HOME holds a data file: the
// front end says so on the screen, and standard error names where it looked.
TEST(QuietStart, WithoutADataFileStandardErrorNamesThePathLookedAt) {
  testing::ScratchDirectory program;
  testing::CopyHome(program);
  std::filesystem::remove(program.Path() / "tivro.dat");
  testing::ScratchDirectory home;
  const auto result = testing::RunBuiltProgram(
      "/usr/bin/env", {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "TIVRO_DEBUG",
                       "TIVRO_HOME=" + home.Path().string(), program.File("tivroset")});
  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.err, HasSubstr("tivroset: no data file " + home.Slashed() + "tivro.dat"));
}

}  // namespace
}  // namespace tivro

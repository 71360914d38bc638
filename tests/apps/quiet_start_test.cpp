// tivroset without a display: the system's own message on the terminal, the
// reason on standard error, and nothing of the libraries beneath.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.h"

namespace tivro {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(QuietStart, WithoutADisplayStandardErrorSaysWhyAndNoLibraryTalks) {
  const struct {
    std::vector<std::string> environment;
    std::string reason;
  } cases[] = {
      {{"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"},
       "tivroset: no display: neither DISPLAY nor WAYLAND_DISPLAY is set\n"},
      {{"-u", "WAYLAND_DISPLAY", "DISPLAY=:1999"}, "tivroset: the window could not be opened: "},
      {{"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "TIVRO_SCALE=0"},
       "tivroset: TIVRO_SCALE=0 ignored: a whole number 1 to 16\n"},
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
    EXPECT_THAT(result.err, Not(HasSubstr("XDG_RUNTIME_DIR")));
  }
}

}  // namespace
}  // namespace tivro

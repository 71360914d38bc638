// tivroset without a display: the system's own message on the terminal, the
// reason on standard error and in the line after the message, and nothing of
// the libraries beneath unless TIVRO_DEBUG=1 asks for them; a terminal that
// cannot show the screen is no display either; without a data file, the path
// looked at.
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
    std::string cause;  // the line after the message
    bool librariesTalk = false;
  } cases[] = {
      {{"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"},
       "tivroset: no display: neither DISPLAY nor WAYLAND_DISPLAY is set\n",
       "tivroset: no display: neither DISPLAY nor WAYLAND_DISPLAY is set\n"},
      {{"-u", "WAYLAND_DISPLAY", "DISPLAY=:1999"},
       "tivroset: the window could not be opened: ",
       "tivroset: the window could not be opened: "},
      {{"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "TIVRO_SCALE=0"},
       "tivroset: TIVRO_SCALE=0 ignored: a whole number 1 to 16\n",
       "tivroset: no display: "},
      {{"-u", "DISPLAY", "WAYLAND_DISPLAY=tivro-nowhere", "TIVRO_DEBUG=1"},
       "tivroset: the window could not be opened: ",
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
    EXPECT_THAT(result.out, HasSubstr("Eine VGA-Grafikkarte wird benötigt !!!\n" + c.cause));
    EXPECT_THAT(result.err, HasSubstr(c.reason));
    if (c.librariesTalk) {
      EXPECT_THAT(result.err, HasSubstr("XDG_RUNTIME_DIR"));
    } else {
      EXPECT_THAT(result.err, Not(HasSubstr("XDG_RUNTIME_DIR")));
    }
  }
}

// TERM=dumb cannot place the cursor: the setup screen cannot be shown, as
// where there is no display. On the terminal the cause shows once, from
// standard error; where that goes elsewhere, standard output names it too.
TEST(QuietStart, ATerminalThatCannotShowTheScreenIsNoDisplay) {
  testing::ScratchDirectory scratch;
  const std::string cause =
      "tivroset: the terminal type \"dumb\" cannot place the cursor; the setup screen needs one "
      "that can (TERM=xterm, TERM=linux, ...)";
  for (const bool errorsApart : {true, false}) {
    SCOPED_TRACE(errorsApart ? "standard error in a file" : "both on the terminal");
    const std::string run =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u TIVRO_DEBUG TERM=dumb TIVRO_TERMINAL=bogus '" +
        std::string(TIVRO_HOME_DIR) + "/tivroset'" +
        (errorsApart ? " 2>'" + scratch.File("err") + "'" : "") + "; echo \"status $?\"";
    const auto result =
        testing::RunBuiltProgram("/usr/bin/script", {"-qec", run, scratch.File("typescript")});
    const std::string err = errorsApart ? scratch.Read("err") : result.out;
    EXPECT_THAT(result.out, HasSubstr("Eine VGA-Grafikkarte wird benötigt !!!\r\n"));
    EXPECT_THAT(result.out, HasSubstr("status 1"));
    EXPECT_THAT(err, HasSubstr("tivroset: TIVRO_TERMINAL=bogus ignored: cells, pixels or text"));
    const auto first = result.out.find(cause);
    EXPECT_NE(first, std::string::npos) << result.out;
    EXPECT_EQ(result.out.find(cause, first + 1), std::string::npos) << "said twice";
    if (errorsApart) {
      EXPECT_THAT(err, HasSubstr(cause));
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

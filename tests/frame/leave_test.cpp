// The ways out: ESC by the kind of command tail, and a closed window, which
// leaves as ESC does wherever the front end waits and saves nothing.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "frame/front_end_checks.h"
#include "frame/hooked_run.h"
#include "support/front_end_run.h"
#include "support/sample_data_file.h"

namespace tivro {
namespace {

using testing::FrontEndRun;
using testing::HookedRun;
using Texts = std::vector<std::string>;

// The tail loses its leading blanks only; a lone 255 marks the main program.
// A value changed before is not saved on the way out.
TEST(Leave, EscHandsOverOrReturnsToTheTextScreenByTheCommandTail) {
  struct Case {
    std::string tail;
    Texts handOvers;
  };
  const Case cases[] = {
      {"\xFF", {"tivro.exe"}},
      {" \xFF", {"tivro.exe"}},
      {"abc", {"tivro.exe abc"}},
      {"   abc", {"tivro.exe abc"}},
      {"  a  b  ", {"tivro.exe a  b  "}},
      {"", {}},
      {"   ", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("tail '" + c.tail + "'");
    FrontEndRun run;
    run.Options().machine.commandTail = c.tail;
    EXPECT_EQ(run.Run("key F10\nkey Esc"), 0);
    EXPECT_EQ(testing::HandOvers(run), c.handOvers);
    EXPECT_EQ(run.DataFile(), testing::SampleBytes());
    EXPECT_EQ((testing::Logged<int>(run, "exit", "code")), std::vector<int>{0});
    pc::Vga& video = run.Pc().Video();
    if (!c.handOvers.empty()) {
      // The main program finds the graphics screen and sets it up itself.
      EXPECT_EQ(video.Mode(), pc::VideoMode::kGraphics);
      continue;
    }
    EXPECT_EQ(testing::Modes(run), (Texts{"graphics", "text"}));
    run.Pc().Print("x");  // what the next output looks like: light grey on black
    EXPECT_EQ(video.TextScreen()[0].attribute, 0x07);
  }
}

TEST(Leave, AClosedWindowLeavesAsEscAndSavesNothing) {
  struct Case {
    const char* where;
    std::string script;
    bool outOfMemory;  // the first timed wait fails
    std::string tail;
    Texts handOvers;
  };
  const Case cases[] = {
      {"event loop", "", false, "", {}},
      {"field editor",
       "key F5\ntype X\nkey Enter\nkey F2\ntype Y",
       false,
       "abc",
       {"tivro.exe abc"}},
      {"wait of error 7", "key F10", true, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    FrontEndRun run;
    const std::string stored = run.DataFile();
    run.Options().machine.commandTail = c.tail;
    HookedRun hooked(run, c.script);
    hooked.host.closeAtScriptEnd = true;
    if (c.outOfMemory) hooked.host.atFirstWait = [] { throw std::bad_alloc(); };
    EXPECT_EQ(hooked.Run(), 0);
    EXPECT_EQ(testing::HandOvers(run), c.handOvers);
    const Texts modes = testing::Modes(run);
    EXPECT_EQ(modes.back(), c.handOvers.empty() ? "text" : "graphics");
    EXPECT_EQ(run.DataFile(), stored);
  }
}

}  // namespace
}  // namespace tivro

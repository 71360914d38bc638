// The error handler: the message, the wait of error 7, the restart from the
// data file, and the end of a cycle of errors that would never stop.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "frame/front_end_checks.h"
#include "frame/hooked_run.h"
#include "settings/settings.h"
#include "support/front_end_run.h"
#include "support/golden_image.h"
#include "support/sample_data_file.h"
#include "support/scratch_directory.h"

namespace tivro {
namespace {

using testing::FrontEndRun;
using testing::HookedRun;
using testing::MatchesGoldenImage;
using Numbers = std::vector<int>;
using Texts = std::vector<std::string>;

const std::string kMessage7 = " Fehlernummer:  7 \r\n";
const std::string kMemoryText = "Der Speicher reicht nicht aus\r\n";

TEST(ErrorHandler, AShortDataFileFailsTwiceAndThenEndsTheRestarts) {
  FrontEndRun run;
  run.Home().Write("tivro.dat", testing::SampleWithoutLastLine());
  EXPECT_EQ(run.Run("key Esc"), 1);
  EXPECT_EQ(testing::Errors(run), (Numbers{62, 62}));
  EXPECT_EQ(testing::Printed(run), (Texts{" Fehlernummer:  62 \r\n", " Fehlernummer:  62 \r\n"}));
  EXPECT_EQ(testing::Modes(run), Texts{"text"});
}

// Every full drawing loads the damaged picture again. Leaving to the text
// screen is a failure; a hand-over ends with the program's code and leaves the
// message on the graphics screen, readable because the palette is restored.
TEST(ErrorHandler, ADamagedPictureFailsEveryDrawingAndEndsTheRestarts) {
  struct Case {
    std::string tail;
    int status;
    Texts handOvers;
  };
  const Case cases[] = {{"", 1, {}}, {"abc", 0, {"tivro.exe abc"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("tail '" + c.tail + "'");
    FrontEndRun run;
    std::string picture = run.Home().Read("tivro.1");
    picture[0] = '\xFC';
    run.Home().Write("tivro.1", picture);
    run.Options().machine.commandTail = c.tail;
    EXPECT_EQ(run.Run("key Esc"), c.status);
    EXPECT_EQ(testing::Errors(run), (Numbers{54, 54}));
    EXPECT_EQ(testing::HandOvers(run), c.handOvers);
    if (c.handOvers.empty()) continue;
    EXPECT_EQ(testing::Modes(run), (Texts{"graphics", "graphics"}));
    EXPECT_TRUE(MatchesGoldenImage(run.Screen(), testing::ExpectedScreen("error_54")));
  }
}

// Where no one can choose again, a way out that fails itself ends the front
// end with a failure and that error's message instead of restarting: after a
// recurring error, and once the window is closed.
TEST(ErrorHandler, LeavingThatFailsWhereNoOneCanTryAgainEndsWithItsMessage) {
  const struct {
    const char* what;
    bool damagedPicture;
    bool closeWindow;
    Numbers errors;
  } cases[] = {
      {"after a recurring error", true, false, {54, 54, kTooManyFiles}},
      {"with the window closed", false, true, {kTooManyFiles}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FrontEndRun run;
    if (c.damagedPicture) {
      std::string picture = run.Home().Read("tivro.1");
      picture[0] = '\xFC';
      run.Home().Write("tivro.1", picture);
    }
    run.Options().machine.commandTail = "abc";
    HookedRun hooked(run, "");
    hooked.host.closeAtScriptEnd = c.closeWindow;
    hooked.host.commandsFailWith = kTooManyFiles;
    EXPECT_EQ(hooked.Run(), 1);
    EXPECT_EQ(testing::Errors(run), c.errors);
    EXPECT_EQ(testing::HandOvers(run), Texts{"tivro.exe abc"});
    EXPECT_EQ(testing::Printed(run).back(), " Fehlernummer:  67 \r\n");
  }
}

// The first timed wait is the one after the click on F10: the pressed panel
// is on the graphics screen when memory runs out.
TEST(ErrorHandler, OutOfMemoryIsExplainedAndWaitsForAKey) {
  FrontEndRun run;
  HookedRun hooked(run, "key F10");
  hooked.host.atFirstWait = [] { throw std::bad_alloc(); };
  EXPECT_EQ(hooked.Run(), HookedRun::kStopped);  // still waiting when the script ran out
  EXPECT_EQ(testing::Errors(run), Numbers{7});
  EXPECT_EQ(testing::Printed(run), (Texts{kMessage7, kMemoryText}));
  EXPECT_EQ(testing::Modes(run), Texts{"graphics"});
  EXPECT_TRUE(MatchesGoldenImage(hooked.machine.Video(), testing::ExpectedScreen("error_7")));
}

TEST(ErrorHandler, AnyKeyEndsTheWaitOfErrorSevenAndRestarts) {
  for (const char* key : {"x", "Esc", "Alt+L"}) {
    SCOPED_TRACE(key);
    FrontEndRun run;
    HookedRun hooked(run, std::string("key F10\nkey ") + key);
    hooked.host.atFirstWait = [] { throw std::bad_alloc(); };
    EXPECT_EQ(hooked.Run(), HookedRun::kStopped);  // back in the event loop
    EXPECT_EQ(testing::Errors(run), Numbers{7});
    EXPECT_EQ(testing::Modes(run), (Texts{"graphics", "graphics"}));
    EXPECT_EQ(testing::HandOvers(run), Texts{});  // neither ESC nor Alt+L reached the loop
    EXPECT_TRUE(MatchesGoldenImage(hooked.machine.Video(), testing::ExpectedScreen("after_start"),
                                   testing::kOwnedElsewhere));
  }
}

// Any other error restarts without a wait, from the data file and with the
// whole form: an edit stored before the click's wait failed is gone, and the
// values-only redraw the defaults action had asked for is not done.
TEST(ErrorHandler, OtherErrorsRestartAtOnceWithTheStoredSettingsAndTheWholeForm) {
  for (const char* script : {"key F5\ntype X\nkey Enter", "key W"}) {
    SCOPED_TRACE(script);
    FrontEndRun run;
    HookedRun hooked(run, script);
    hooked.host.atFirstWait = [] { RaiseError(kDeviceIoError, "disk"); };
    EXPECT_EQ(hooked.Run(), HookedRun::kStopped);
    EXPECT_EQ(testing::Errors(run), Numbers{kDeviceIoError});
    EXPECT_EQ(testing::Printed(run), Texts{" Fehlernummer:  57 \r\n"});
    EXPECT_EQ(testing::Modes(run), (Texts{"graphics", "graphics"}));
    EXPECT_EQ(settings.scannerName, "SCAN");
    EXPECT_TRUE(MatchesGoldenImage(hooked.machine.Video(), testing::ExpectedScreen("after_start"),
                                   testing::kOwnedElsewhere));
  }
}

// A save that fails because another program saves the file or because it is
// write-protected: the message names the cause and stays until a key, the
// restart reads the file again (which the other program changed meanwhile)
// and puts what was typed over it, and once the cause is gone S saves both.
TEST(ErrorHandler, AFailedSaveNamesItsCauseUntilAKeyAndTheNextSaveKeepsTheValues) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    std::string cause;  // as the event log names it
    std::string what;   // the message's line that names it
  };
  const Case cases[] = {
      {"saved_by_another", "saved-by-another",
       "Ein anderes Programm speichert gerade tivro.dat.\r\n"},
      {"read_only", "read-only-file", "Die Datei tivro.dat ist schreibgeschützt.\r\n"},
  };
  const std::string changedMeanwhile = testing::SampleWith({{23, "/ANDERS"}});
  std::string saved;  // what the save writes when nothing stops it
  {
    FrontEndRun run;
    run.Home().Write("tivro.dat", changedMeanwhile);
    run.Run("key F2\ntype X\nkey F5\ntype Y\nkey Enter\nkey s");
    saved = run.DataFile();
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ScratchDirectory shots;
    FrontEndRun run;
    const fs::path data = run.Home().Path() / "tivro.dat";
    int lock = -1;
    if (c.cause == "saved-by-another") {
      lock = ::open(data.c_str(), O_RDONLY | O_CLOEXEC);
      ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    } else {
      fs::permissions(data, fs::perms(0444));
    }
    // Virtual seconds pass before the shot: the message is still there.
    HookedRun hooked(run, "key F2\ntype X\nkey F5\ntype Y\nkey Enter\nkey s\nwait 5000\nshot " +
                              shots.File("failed.png") + "\nkey x\nkey s\nkey Esc");
    hooked.host.atFirstError = [&] {
      fs::permissions(data, fs::perms(0644));
      run.Home().Write("tivro.dat", changedMeanwhile);
      if (lock >= 0) ::close(lock);
    };
    EXPECT_EQ(hooked.Run(), 0);
    EXPECT_EQ(testing::Errors(run), Numbers{kPermissionDenied});
    const auto saves = run.Events("save");
    ASSERT_EQ(saves.size(), 2U);
    EXPECT_EQ(saves[0]["outcome"], "failed");
    EXPECT_EQ(saves[0]["cause"], c.cause);
    EXPECT_EQ(saves[1]["outcome"], "saved");
    const Texts printed = testing::Printed(run);
    ASSERT_EQ(printed.size(), 5U);
    EXPECT_EQ(printed[0], " Fehlernummer:  70 \r\n");
    EXPECT_EQ(printed[2], c.what);
    EXPECT_EQ(printed[4], "Weiter mit einer Taste; Ihre Eingaben bleiben erhalten.\r\n");
    EXPECT_TRUE(MatchesGoldenImage(testing::ScreenOfShot(shots.File("failed.png")),
                                   testing::ExpectedScreen(std::string("failed_save_") + c.name)));
    EXPECT_EQ(testing::Modes(run), (Texts{"graphics", "graphics", "text"}));
    EXPECT_EQ(run.DataFile(), saved);
  }
}

TEST(ErrorHandler, ADataFileGoneByTheRestartEndsOnTheGraphicsScreen) {
  FrontEndRun run;
  HookedRun hooked(run, "key F10");
  hooked.host.atFirstWait = [&run] {
    std::filesystem::remove(run.Home().Path() / "tivro.dat");
    RaiseError(kDeviceIoError, "disk");
  };
  EXPECT_EQ(hooked.Run(), 1);
  EXPECT_EQ(testing::Printed(run), (Texts{" Fehlernummer:  57 \r\n", "Datendatei fehlt !\r\n"}));
  EXPECT_EQ(testing::Modes(run), Texts{"graphics"});
  EXPECT_EQ(hooked.machine.Video().Mode(), pc::VideoMode::kGraphics);
}

}  // namespace
}  // namespace tivro

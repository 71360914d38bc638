// Saves that fail in the file layer, seen from the whole front end: the old
// data file stays as it was, nothing is left beside it, the error number is
// shown and the screen comes back ready for the next key.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "faults/directory_entries.h"
#include "frame/front_end_checks.h"
#include "services/platform/dos_file_io.h"
#include "services/runtime_error.h"
#include "support/front_end_run.h"
#include "support/golden_image.h"
#include "support/run_program.h"

namespace tivro {
namespace {

namespace fs = std::filesystem;
using testing::Entries;
using testing::FrontEndRun;
using Texts = std::vector<std::string>;

// An edit of F2, the first value of the file that the form shows, then the save.
constexpr const char* kEditAndSave = "key F2\ntype X\nkey Enter\nkey s";
// ESC after the failed save only leaves if the restart reached the event loop.
const std::string kEditSaveAndLeave = std::string(kEditAndSave) + "\nkey Esc";

// The bytes the save writes when nothing stops it.
std::string SavedBytes() {
  FrontEndRun run;
  run.Run(kEditAndSave);
  return run.DataFile();
}

class FailedSave : public ::testing::Test {
 protected:
  ~FailedSave() override { pc::InjectReplaceFault(std::nullopt); }

  // Edits, saves and leaves; the save must fail with `error` and change nothing.
  static void ExpectKeptAndRestarted(FrontEndRun& run, int error) {
    const std::string old = run.DataFile();
    const Texts entries = Entries(run.Home().Path());
    ASSERT_EQ(run.Run(kEditSaveAndLeave), 0);
    ASSERT_EQ(testing::Errors(run), std::vector<int>{error});
    EXPECT_EQ(testing::Printed(run), Texts{" Fehlernummer:  " + std::to_string(error) + " \r\n"});
    EXPECT_EQ(testing::Modes(run), (Texts{"graphics", "graphics", "text"}));
    ASSERT_EQ(run.DataFile(), old);
    ASSERT_EQ(Entries(run.Home().Path()), entries);
  }
};

// Running the front end for each of the ~2400 bytes takes too long under the
// sanitizers; the file layer's own test covers every byte, this a spread that
// includes both ends and the edited line.
TEST_F(FailedSave, AWriteBrokenOffAnywhereKeepsTheOldFile) {
  const std::string saved = SavedBytes();
  ASSERT_NE(saved, FrontEndRun().DataFile());
  std::vector<std::size_t> positions{0, 1, 2, saved.find("A:\\X"), saved.size() - 1};
  for (std::size_t at = 3; at < saved.size(); at += 97) positions.push_back(at);
  const struct {
    int errnoValue;
    int error;
  } causes[] = {{ENOSPC, kDiskFull}, {EIO, kDeviceIoError}, {EDQUOT, kDiskFull}};
  for (std::size_t i = 0; i < positions.size(); ++i) {
    SCOPED_TRACE("write fails after " + std::to_string(positions[i]) + " bytes");
    const auto& cause = causes[i % std::size(causes)];
    pc::InjectReplaceFault(
        pc::ReplaceFault{pc::ReplaceStep::kWrite, positions[i], cause.errnoValue});
    FrontEndRun run;
    ExpectKeptAndRestarted(run, cause.error);
  }
}

TEST_F(FailedSave, AFailingSyncOrRenameKeepsTheOldFile) {
  const struct {
    pc::ReplaceFault fault;
    int error;
  } cases[] = {
      {{pc::ReplaceStep::kSync, 0, EIO}, kDeviceIoError},
      {{pc::ReplaceStep::kSync, 0, ENOSPC}, kDiskFull},
      {{pc::ReplaceStep::kRename, 0, EACCES}, kPermissionDenied},
      {{pc::ReplaceStep::kRename, 0, EROFS}, kPermissionDenied},
      {{pc::ReplaceStep::kRename, 0, EIO}, kDeviceIoError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("step " + std::to_string(static_cast<int>(c.fault.step)));
    pc::InjectReplaceFault(c.fault);
    FrontEndRun run;
    ExpectKeptAndRestarted(run, c.error);
  }
}

TEST_F(FailedSave, TheRestartedScreenIsTheFreshlyLoadedOne) {
  pc::InjectReplaceFault(pc::ReplaceFault{pc::ReplaceStep::kRename, 0, EIO});
  FrontEndRun run;
  EXPECT_EQ(run.Run(kEditAndSave), 0);  // waiting for the next key
  EXPECT_EQ(testing::Errors(run), std::vector<int>{kDeviceIoError});
  EXPECT_TRUE(testing::MatchesGoldenImage(run.Screen(), testing::ExpectedScreen("after_start")));
}

// A read-only file is refused for everyone, root included: its write bits decide.
TEST_F(FailedSave, AReadOnlyDataFileIsRefusedWithErrorSeventy) {
  FrontEndRun run;
  fs::permissions(run.Home().Path() / "tivro.dat", fs::perms(0444));
  ExpectKeptAndRestarted(run, kPermissionDenied);
}

// Root may write into a read-only directory, so under root this test runs
// itself again as the unprivileged user nobody.
void RunAsNobody() {
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const testing::ProgramResult child = testing::RunBuiltProgram(
      "/usr/bin/setpriv",
      {"--reuid=nobody", "--regid=nogroup", "--clear-groups", self,
       std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name()});
  EXPECT_EQ(child.status, 0) << child.out << child.err;
  EXPECT_NE(child.out.find("[  PASSED  ] 1 test."), std::string::npos) << child.out << child.err;
}

// Without write access to the home no temporary file can be made.
TEST_F(FailedSave, AHomeWithoutWriteAccessKeepsTheOldFile) {
  if (geteuid() == 0) return RunAsNobody();
  FrontEndRun run;
  const fs::path home = run.Home().Path();
  fs::permissions(home, fs::perms(0555));
  const bool privileged = static_cast<bool>(std::ofstream(home / "probe"));
  fs::remove(home / "probe");
  if (!privileged) ExpectKeptAndRestarted(run, kPermissionDenied);
  fs::permissions(home, fs::perms(0755));
  if (privileged) GTEST_SKIP() << "this user may write into a read-only directory";
}

}  // namespace
}  // namespace tivro

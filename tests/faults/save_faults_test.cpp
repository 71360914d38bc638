// Saves that fail in the file layer, seen from the whole front end: the old
// data file stays as it was, nothing is left beside it, the error number is
// shown and the screen comes back ready for the next key.
#include <gtest/gtest.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "frame/front_end_checks.h"
#include "os/dos_file_io.h"
#include "settings/field_values.h"
#include "settings/settings_reader.h"
#include "settings/settings_writer.h"
#include "support/directory_entries.h"
#include "support/front_end_run.h"
#include "support/golden_image.h"
#include "support/replace_faults.h"
#include "support/run_program.h"
#include "support/sample_data_file.h"
#include "support/scratch_directory.h"

namespace tivro {
namespace {

namespace fs = std::filesystem;
using testing::Entries;
using testing::FrontEndRun;
using Texts = std::vector<std::string>;

// An edit of F2, the first value of the file that the form shows, then the save.
constexpr const char* kEditAndSave = "key F2\ntype X\nkey Enter\nkey s";
// A failed save waits for a key; ESC then only leaves if the restart reached
// the event loop.
const std::string kEditSaveAndLeave = std::string(kEditAndSave) + "\nkey x\nkey Esc";

// The bytes the save writes when nothing stops it.
std::string SavedBytes() {
  FrontEndRun run;
  run.Run(kEditAndSave);
  return run.DataFile();
}

class FailedSave : public ::testing::Test {
 protected:
  ~FailedSave() override { os::InjectReplaceFault(std::nullopt); }

  // Edits, saves, takes the message away and leaves; the save must fail with
  // `error` for `cause` and change nothing.
  static void ExpectKeptAndRestarted(FrontEndRun& run, int error, ErrorCause cause) {
    const std::string old = run.DataFile();
    const Texts entries = Entries(run.Home().Path());
    ASSERT_EQ(run.Run(kEditSaveAndLeave), 0);
    ASSERT_EQ(testing::Errors(run), std::vector<int>{error});
    ASSERT_EQ(run.Events("save").size(), 1U);
    EXPECT_EQ(run.Events("save")[0]["outcome"], "failed");
    EXPECT_EQ(run.Events("save")[0]["cause"], CauseName(cause));
    EXPECT_EQ(testing::Printed(run).front(), " Fehlernummer:  " + std::to_string(error) + " \r\n");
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
    ErrorCause cause;
  } causes[] = {{ENOSPC, kDiskFull, ErrorCause::kDiskFull},
                {EIO, kDeviceIoError, ErrorCause::kUnknown},
                {EDQUOT, kDiskFull, ErrorCause::kDiskFull}};
  for (std::size_t i = 0; i < positions.size(); ++i) {
    SCOPED_TRACE("write fails after " + std::to_string(positions[i]) + " bytes");
    const auto& cause = causes[i % std::size(causes)];
    os::InjectReplaceFault(
        os::ReplaceFault{os::ReplaceStep::kWrite, positions[i], cause.errnoValue});
    FrontEndRun run;
    ExpectKeptAndRestarted(run, cause.error, cause.cause);
  }
}

TEST_F(FailedSave, AFailingSyncOrRenameKeepsTheOldFile) {
  for (const auto& c : testing::kReplaceFaults) {
    if (c.fault.step == os::ReplaceStep::kWrite) continue;  // the test above
    SCOPED_TRACE("step " + std::to_string(static_cast<int>(c.fault.step)));
    os::InjectReplaceFault(c.fault);
    FrontEndRun run;
    ExpectKeptAndRestarted(run, c.error, c.cause);
  }
}

// The file is read again and the values not saved are put back over it: the
// whole form is drawn anew (F5's panel with the others), showing SCANX.
TEST_F(FailedSave, TheRestartedScreenShowsTheValuesNotSaved) {
  os::InjectReplaceFault(os::ReplaceFault{os::ReplaceStep::kRename, 0, EIO});
  FrontEndRun run;
  EXPECT_EQ(run.Run("key F5\ntype X\nkey Enter\nkey s\nkey x"), 0);  // waiting for the next key
  EXPECT_EQ(testing::Errors(run), std::vector<int>{kDeviceIoError});
  EXPECT_EQ(testing::Modes(run), (Texts{"graphics", "graphics"}));
  EXPECT_TRUE(testing::MatchesGoldenImage(run.Screen(),
                                          testing::ExpectedScreen("restarted_after_failed_save")));
}

// A read-only file is refused for everyone, root included: its write bits decide.
TEST_F(FailedSave, AReadOnlyDataFileIsRefusedWithErrorSeventy) {
  FrontEndRun run;
  fs::permissions(run.Home().Path() / "tivro.dat", fs::perms(0444));
  ExpectKeptAndRestarted(run, kPermissionDenied, ErrorCause::kReadOnlyFile);
}

// A user who may write the data file but not create files beside it, or
// whose new file would not keep the data file's owner, still saves: the file
// is rewritten in place. The runner does the save as that user, through
// setpriv when the tests run as root, who may write anywhere.
TEST(SaveInPlace, AHomeWithoutWriteAccessOrAnotherOwnersFileIsSavedInPlace) {
  const bool root = ::geteuid() == 0;
  const struct passwd* nobody = ::getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  const struct {
    const char* what;
    bool homeWritable;
    bool fileOfAnother;  // needs root to set up
  } cases[] = {
      {"a home without write access", false, false},
      {"another owner's file", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The last case: only root can give a file away.
    if (c.fileOfAnother && !root)
      GTEST_SKIP() << "another owner's file needs the tests run as root";
    FrontEndRun run;
    const fs::path home = run.Home().Path();
    const fs::path data = home / "tivro.dat";
    const uid_t user = root ? nobody->pw_uid : ::geteuid();
    if (c.fileOfAnother) {
      fs::permissions(data, fs::perms(0666));
    } else if (root) {
      ASSERT_EQ(::chown(data.c_str(), user, static_cast<gid_t>(-1)), 0);
    }
    if (c.homeWritable) {
      ASSERT_EQ(::chown(home.c_str(), user, static_cast<gid_t>(-1)), 0);
    } else if (!root) {
      fs::permissions(home, fs::perms(0555));
    }
    struct stat before {};
    ASSERT_EQ(::stat(data.c_str(), &before), 0);
    const Texts entries = Entries(home);

    std::vector<std::string> command{"--home", home.string()};
    for (const char* step : {"key F2", "type X", "key Enter", "key s"})
      command.insert(command.end(), {"-e", step});
    std::string program = (fs::path(TIVRO_HOME_DIR) / "tivroset-run").string();
    if (root) {
      command.insert(command.begin(),
                     {"--reuid=nobody", "--regid=nogroup", "--clear-groups", "--", program});
      program = "/usr/bin/setpriv";
    }
    const auto result = testing::RunBuiltProgram(program, command);
    fs::permissions(home, fs::perms(0755));

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(run.DataFile(), SavedBytes());
    struct stat after {};
    ASSERT_EQ(::stat(data.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(Entries(home), entries);
  }
}

// Saves at the same moment, by the tool and by the front end, all succeed
// one after the other: the file holds one of them whole.
constexpr const char* kConcurrentSaves = R"(dat="$1"; run="$2"; home="$3"
for i in 1 2 3 4 5 6 7 8; do "$dat" set "$home/tivro.dat" "scannerName=P$i" & pids="$pids $!"; done
for i in 1 2; do
  "$run" --home "$home" -e "key F2" -e "type $i" -e "key Enter" -e "key s" >/dev/null & pids="$pids $!"
done
for pid in $pids; do wait "$pid" || echo "failed: $pid"; done
)";

TEST(ConcurrentSaves, AllSucceedAndTheFileHoldsOneWhole) {
  testing::ScratchDirectory tools;
  testing::ScratchDirectory home;
  tools.Write("saves.sh", kConcurrentSaves);
  home.Write("tivro.dat", testing::SampleBytes());
  const auto result = testing::RunBuiltProgram(
      "/bin/bash", {tools.File("saves.sh"), std::string(TIVRO_APPS_DIR) + "/tivro-dat",
                    std::string(TIVRO_HOME_DIR) + "/tivroset-run", home.Path().string()});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "") << result.err;
  const std::string left = home.Read("tivro.dat");
  Settings record;
  ReadSettings(left, record);
  EXPECT_EQ(SettingsBytes(record), left);
  EXPECT_EQ(Entries(home.Path()), Texts{"tivro.dat"});
}

// Ten sets at once, each of another field: each reads the file under the
// save lock, so none writes back what it read before another one's save.
constexpr const char* kTenSets = R"(dat="$1"; file="$2"; i=0
for field in scannerName scannerOptions deleteBeforePacking backupProgram msbackupSetup \
    textHeaderName copyPath1 copyPath2 workDir keptText1; do
  i=$((i + 1)); "$dat" set "$file" "$field=V$i" & pids="$pids $!"
done
for pid in $pids; do wait "$pid" || echo "failed: $pid"; done
)";

TEST(ConcurrentSaves, TenSetsOfTenFieldsKeepAllTen) {
  testing::ScratchDirectory dir;
  dir.Write("sets.sh", kTenSets);
  dir.Write("tivro.dat", testing::SampleBytes());
  const auto result = testing::RunBuiltProgram(
      "/bin/bash",
      {dir.File("sets.sh"), std::string(TIVRO_APPS_DIR) + "/tivro-dat", dir.File("tivro.dat")});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "") << result.err;
  Settings record;
  ReadSettings(dir.Read("tivro.dat"), record);
  int number = 0;
  for (const char* name :
       {"scannerName", "scannerOptions", "deleteBeforePacking", "backupProgram", "msbackupSetup",
        "textHeaderName", "copyPath1", "copyPath2", "workDir", "keptText1"}) {
    EXPECT_EQ(ShownValue(*FindField(name), record), "V" + std::to_string(++number)) << name;
  }
}

// Whether the process has the file open.
bool HoldsOpen(pid_t pid, const fs::path& file) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    if (fs::read_symlink(entry.path(), error) == file) return true;
  }
  return false;
}

// A set that comes while the front end saves waits for that save and then
// reads what it wrote: the front end's edit of F2 stays. The set is started
// while the front end's new content waits for its rename, and the rename
// waits until the set has the file open (reading it, or waiting for its lock).
TEST(ConcurrentSaves, ASetDuringTheFrontEndsSaveNeverUndoesIt) {
  FrontEndRun run;
  const fs::path data = run.Home().Path() / "tivro.dat";
  const std::string tool = std::string(TIVRO_APPS_DIR) + "/tivro-dat";
  const std::string file = data.string();
  pid_t set = -1;
  bool seen = false;
  os::InjectReplaceMidway([&] {
    const char* argv[] = {tool.c_str(), "set", file.c_str(), "scannerOptions=/Z", nullptr};
    ASSERT_EQ(
        ::posix_spawn(&set, tool.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    for (int tries = 0; tries < 1000 && !seen; ++tries) {
      seen = HoldsOpen(set, data);
      if (!seen) ::usleep(2'000);
    }
  });
  EXPECT_EQ(run.Run("key F2\ntype X\nkey Enter\nkey s"), 0);
  os::InjectReplaceMidway({});
  ASSERT_GT(set, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(set, &status, 0), set);
  EXPECT_TRUE(seen) << "the set never opened the data file";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  Settings record;
  ReadSettings(run.DataFile(), record);
  EXPECT_EQ(record.scannerOptions, "/Z");
  EXPECT_EQ(record.pathList[4], "A:\\X");
}

}  // namespace
}  // namespace tivro

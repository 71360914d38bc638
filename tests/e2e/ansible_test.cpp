// The Ansible collection tivro.suite as an administrator runs it: Debian's
// ansible-playbook against two machines reached through a real sshd (two
// homes on this one stand for them), with data files as plain files and
// inside FAT disk images. Also the collection's own unit and integration
// tests (ansible-test) and its documentation checked by ansible-test's
// validate-modules, all offline.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "e2e/ssh_session.h"
#include "support/environment_variable.h"
#include "support/run_program.h"
#include "support/sample_data_file.h"
#include "support/scratch_directory.h"

namespace tivro {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::ProgramResult;

// Ansible looks for a directory named ansible_collections below each entry of its search path, so
// kCollections stops one level above it while kCollection goes down to the collection itself.
const std::string kCollections = std::string(TIVRO_SOURCE_DIR) + "/ansible";
const std::string kCollection = kCollections + "/ansible_collections/tivro/suite";
const std::string kTivroDat = std::string(TIVRO_APPS_DIR) + "/tivro-dat";
const char* kValidateModules =
    "/usr/lib/python3/dist-packages/ansible_test/_util/controller/sanity/validate-modules";

// The shell's own lookup decides: "command -v" ends with 0 only for a name it can resolve through
// PATH. The name goes into the command unquoted, so it must be a plain word.
bool Installed(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// An empty result means that nothing is missing. Without mtools and dosfstools, for example, it is
// "mcopy (mtools), mkfs.fat (dosfstools)", which both fixtures put into their skip message.
std::string MissingAnsibleTools() {
  std::string missing;
  for (const auto& [program, package] :
       {std::pair{"ansible-playbook", "ansible-core"}, std::pair{"ansible-test", "ansible-core"},
        std::pair{"mcopy", "mtools"}, std::pair{"mkfs.fat", "dosfstools"}}) {
    if (!Installed(program))
      missing += std::string(missing.empty() ? "" : ", ") + program + " (" + package + ")";
  }
  return missing;
}

// The whole command is one argument of sh -c, so && and redirections work; quoting paths inside it
// is the caller's task.
ProgramResult Shell(const std::string& command) {
  return testing::RunBuiltProgram("/bin/sh", {"-c", command});
}

// Where Ansible keeps its own files: in the test's scratch directory, never
// the user's ~/.ansible.
class AnsibleHome {
 public:
  // Play passes none of these settings as arguments; ansible-playbook takes them from the
  // environment, so this object must be alive while a play runs. ANSIBLE_NOCOLOR keeps colour
  // codes out of the recap lines that Recap matches.
  explicit AnsibleHome(const testing::ScratchDirectory& scratch)
      : home_("ANSIBLE_HOME", scratch.File("ansible")),
        local_("ANSIBLE_LOCAL_TEMP", scratch.File("ansible/tmp")),
        remote_("ANSIBLE_REMOTE_TEMP", scratch.File("ansible/remote")),
        control_("ANSIBLE_SSH_CONTROL_PATH_DIR", scratch.File("ansible/cp")),
        config_("ANSIBLE_CONFIG", scratch.File("ansible.cfg")),
        collections_("ANSIBLE_COLLECTIONS_PATH", kCollections),
        colour_("ANSIBLE_NOCOLOR", "1"),
        retry_("ANSIBLE_RETRY_FILES_ENABLED", "0"),
        python_("ANSIBLE_PYTHON_INTERPRETER", "/usr/bin/python3") {
    // Ansible passes over an ANSIBLE_CONFIG that names no existing file and would then read the
    // user's or the system's configuration, so even an almost empty file has to be there before
    // the first play.
    scratch.Write("ansible.cfg", "[defaults]\n");
  }

 private:
  testing::EnvironmentVariable home_, local_, remote_, control_, config_, collections_, colour_,
      retry_, python_;
};

// The kind of storage decides the path a play is given, the file whose bytes are compared and the
// file that the lock is taken on.
enum class Storage { kPlainFile, kDiskImage };
struct StorageCase {
  const char* name;
  Storage storage;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const StorageCase& c, std::ostream* out) {
  *out << c.name;
}

// Each machine's data file, and what a play says of the machines.
class TwoMachines : public ::testing::TestWithParam<StorageCase> {
 protected:
  // The tools are checked before anything starts, because SshServer's constructor throws when
  // ssh-keygen or sshd cannot run. The data files come before the images made from them, and the
  // inventory is written once both machines are in it.
  void SetUp() override {
    std::string missing = MissingAnsibleTools();
    const std::string ssh = testing::MissingSshTools();
    if (!ssh.empty()) missing += (missing.empty() ? "" : ", ") + ssh;
    // The skip returns from SetUp and GoogleTest then leaves out the test body, so server_ and
    // ansible_ may stay empty.
    if (!missing.empty()) GTEST_SKIP() << "missing " << missing << "; scripts/install-deps.sh";
    server_.emplace();
    ansible_.emplace(scratch);
    // sshd runs as this process's effective user, so that is the account the play must log in to,
    // whatever $USER says.
    const std::string user = ::getpwuid(::geteuid())->pw_name;
    std::string inventory = "[machines]\n";
    for (const char* machine : {"office1", "office2"}) {
      fs::create_directories(scratch.File(machine));
      scratch.Write(std::string(machine) + "/tivro.dat", testing::SampleBytes());
      // Both names lead to the same ssh host, tivro-test; only tivro_path tells the machines
      // apart. For office1 with plain files it ends in office1/tivro.dat.
      inventory += std::string(machine) + " ansible_host=tivro-test ansible_user=" + user +
                   " tivro_path=" + DataFile(machine) + "\n";
      if (GetParam().storage == Storage::kDiskImage) MakeImage(machine);
    }
    scratch.Write("inventory", inventory);
    // The play has a single task and gathers no facts, so a machine's recap counts that task
    // alone. The braces are quoted because YAML would otherwise read {{ as the start of a mapping.
    scratch.Write("play.yml",
                  "- hosts: machines\n"
                  "  gather_facts: false\n"
                  "  tasks:\n"
                  "    - tivro.suite.tivro_setting:\n"
                  "        path: \"{{ tivro_path }}\"\n"
                  "        executable: " +
                      kTivroDat +
                      "\n"
                      "        settings: \"{{ tivro_settings }}\"\n");
  }

  // mkfs.fat -C creates the image with 1440 blocks of 1 KiB, the size of a 1.44 MB floppy disk,
  // and refuses one that exists. A failed ASSERT_EQ leaves only this function, but being fatal it
  // still keeps the test body from running.
  void MakeImage(const std::string& machine) {
    const std::string image = scratch.File(machine + "/dos.img");
    const std::string file = scratch.File(machine + "/tivro.dat");
    ASSERT_EQ(Shell("mkfs.fat -C -n SUITE " + image + " 1440 && MTOOLS_SKIP_CHECK=1 mmd -i " +
                    image + " ::/TIVRO && MTOOLS_SKIP_CHECK=1 mcopy -i " + image + " " + file +
                    " ::/TIVRO/TIVRO.DAT")
                  .status,
              0);
  }

  // An image is named in the mtools manner, image file, "::", then the path inside:
  // office1/dos.img::/TIVRO/TIVRO.DAT. The inventory and Get both use this, so the play and the
  // check address the same file.
  std::string DataFile(const std::string& machine) const {
    return GetParam().storage == Storage::kDiskImage
               ? scratch.File(machine + "/dos.img") + "::/TIVRO/TIVRO.DAT"
               : scratch.File(machine + "/tivro.dat");
  }
  // What the machine's data file holds: the image, or the file.
  std::string Stored(const std::string& machine) const {
    // For an image this is the whole disk, so a comparison also notices a write to its directory
    // or allocation table.
    return scratch.Read(machine +
                        (GetParam().storage == Storage::kDiskImage ? "/dos.img" : "/tivro.dat"));
  }
  // Asks tivro-dat directly, without Ansible. The result keeps its line end, and the exit status
  // is not looked at: a failed call shows up as text that differs from the expected value.
  std::string Get(const std::string& machine, const std::string& name) const {
    return testing::RunBuiltProgram("tivro-dat", {"get", DataFile(machine), name}).out;
  }

  // The settings are put as JSON into the extra variables, so types survive: {"keptNumber1": 5}
  // arrives as a number, where key=value would make it a string. Options such as --check go before
  // the playbook.
  ProgramResult Play(const std::string& settingsJson,
                     const std::vector<std::string>& options = {}) {
    // Lasts until the play has ended. It replaces Ansible's default ssh arguments, which would
    // keep a shared connection open, and points ssh at the configuration that knows the host
    // tivro-test.
    const testing::EnvironmentVariable sshArguments("ANSIBLE_SSH_ARGS",
                                                    "-F " + server_->ClientConfigurationFile());
    std::vector<std::string> arguments{"ansible-playbook", "-i", scratch.File("inventory"), "-e",
                                       "{\"tivro_settings\": " + settingsJson + "}"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back(scratch.File("play.yml"));
    return testing::RunBuiltProgram("/usr/bin/env", arguments);
  }

  // The play's recap for one machine: "ok=1 changed=1 ... failed=0".
  static std::string Recap(const ProgramResult& play, const std::string& machine) {
    // The group ends with the line, as "." matches no line break. Ansible pads its columns, so
    // runs of spaces become one and "changed=0 unreachable=0 failed=0" can be sought as one piece.
    // Without a recap line the result is empty, which fails each check made on it.
    std::smatch match;
    const std::regex line(machine + R"(\s*:\s*(ok=.*))");
    return std::regex_search(play.out, match, line)
               ? std::regex_replace(match[1].str(), std::regex("\\s+"), " ")
               : "";
  }

  // Declared first and so destroyed last: the server and Ansible's settings use paths in this
  // directory.
  testing::ScratchDirectory scratch;
  std::optional<testing::SshServer> server_;
  std::optional<AnsibleHome> ansible_;
};

// The steps build on each other: each play starts from what the one before left in the files, so
// their order matters.
TEST_P(TwoMachines, CheckModeRunAgainAndFailuresAsAnAdministratorSeesThem) {
  const std::string change = R"({"scannerName": "F-PROT", "soundSwitch": "TON=AUS"})";
  const std::string before1 = Stored("office1");

  const ProgramResult checked = Play(change, {"--check", "--diff"});
  EXPECT_THAT(Recap(checked, "office1"), HasSubstr("changed=1")) << checked.out << checked.err;
  EXPECT_THAT(Recap(checked, "office2"), HasSubstr("changed=1"));
  EXPECT_THAT(checked.out, HasSubstr("-scannerName = \"SCAN\""));
  EXPECT_THAT(checked.out, HasSubstr("+scannerName = \"F-PROT\""));
  EXPECT_EQ(Stored("office1"), before1) << "check mode wrote";

  // The same change must count as a change again, which it would not if check mode had stored it.
  const ProgramResult first = Play(change);
  EXPECT_THAT(Recap(first, "office1"), HasSubstr("changed=1")) << first.out << first.err;
  EXPECT_THAT(Recap(first, "office2"), HasSubstr("changed=1"));
  EXPECT_EQ(Get("office1", "scannerName"), "F-PROT\n");
  // Given as TON=AUS, the setting reads back in lower case.
  EXPECT_EQ(Get("office2", "soundSwitch"), "ton=aus\n");

  // Nothing is left to change, although the play still says TON=AUS: the difference in case must
  // not count as one.
  const ProgramResult second = Play(change);
  EXPECT_THAT(Recap(second, "office1"), HasSubstr("changed=0 unreachable=0 failed=0"))
      << second.out;
  EXPECT_THAT(Recap(second, "office2"), HasSubstr("changed=0 unreachable=0 failed=0"));

  const std::string written1 = Stored("office1");
  // A word where a number belongs must fail the task and leave the bytes as the earlier plays
  // wrote them.
  const ProgramResult refused = Play(R"({"keptNumber1": "zwei"})");
  EXPECT_THAT(Recap(refused, "office1"), HasSubstr("failed=1"));
  EXPECT_THAT(refused.out, HasSubstr("refused"));
  EXPECT_EQ(Stored("office1"), written1);

  // Another program changing office2's file holds its lock: office2 fails, office1 goes on.
  const std::string locked = GetParam().storage == Storage::kDiskImage
                                 ? scratch.File("office2/dos.img")
                                 : scratch.File("office2/tivro.dat");
  // flock belongs to the open file, so this descriptor conflicts with another program's even on
  // one machine, and read access is enough to take it. Closing it after the play releases the
  // lock.
  const int held = ::open(locked.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  // The lock is advisory, so reading the bytes here still works while it is held.
  const std::string stored2 = Stored("office2");
  const ProgramResult oneLocked = Play(R"({"keptNumber1": 5})");
  ::close(held);
  EXPECT_THAT(Recap(oneLocked, "office1"), HasSubstr("changed=1 unreachable=0 failed=0"))
      << oneLocked.out;
  EXPECT_THAT(Recap(oneLocked, "office2"), HasSubstr("failed=1"));
  EXPECT_THAT(oneLocked.out, HasSubstr("another program"));
  EXPECT_EQ(Stored("office2"), stored2);
  EXPECT_EQ(Get("office1", "keptNumber1"), "5\n");
}

// The names end up in the test names, as in Storages/TwoMachines, and may hold only letters and
// digits there.
INSTANTIATE_TEST_SUITE_P(Storages, TwoMachines,
                         ::testing::Values(StorageCase{"PlainFiles", Storage::kPlainFile},
                                           StorageCase{"DiskImages", Storage::kDiskImage}),
                         [](const auto& info) { return std::string(info.param.name); });

// ansible-test works in the collection's tree (tests/output); a copy of it is
// taken so that the source stays clean.
class Collection : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = MissingAnsibleTools();
    if (!missing.empty()) GTEST_SKIP() << "missing " << missing << "; scripts/install-deps.sh";
    // ansible-test accepts a collection only below ansible_collections/namespace/name, so the copy
    // keeps that layout.
    copy = scratch.File("ansible_collections/tivro/suite");
    fs::create_directories(copy);
    fs::copy(kCollection, copy, fs::copy_options::recursive);
  }
  // Error output is joined to standard output, so one string holds all that the command said. The
  // redirection applies to the last command given, not to the cd before it.
  ProgramResult InCopy(const std::string& command) const {
    return Shell("cd '" + copy + "' && " + command + " 2>&1");
  }
  testing::ScratchDirectory scratch;
  std::string copy;
};

TEST_F(Collection, PassesItsUnitAndIntegrationTestsAndValidateModules) {
  const ProgramResult units = InCopy("ansible-test units --local --python 3.11");
  EXPECT_EQ(units.status, 0) << units.out;
  // Asks for a test that really ran, beyond the exit status.
  EXPECT_THAT(units.out, HasSubstr(" passed"));

  // ansible-test passes this file's variables to the integration targets, so it must be in place
  // before they run. It names the sample data file and the built tivro-dat.
  scratch.Write("ansible_collections/tivro/suite/tests/integration/integration_config.yml",
                "tivro_sample: " + std::string(TIVRO_ASSETS_DIR) +
                    "/tivro.dat\ntivro_dat: " + kTivroDat + "\n");
  const ProgramResult integration = InCopy("ansible-test integration --local --python 3.11");
  EXPECT_EQ(integration.status, 0) << integration.out;
  EXPECT_THAT(integration.out, HasSubstr("failed=0"));

  // --arg: validate-modules loads each module and holds its arguments to its
  // documentation (the option's full name is longer; argparse takes the start).
  const ProgramResult validated =
      InCopy("ANSIBLE_COLLECTIONS_PATH=" + scratch.Path().string() +
             " PYTHONPATH=" + kValidateModules + " /usr/bin/python3 " + kValidateModules +
             "/validate.py --arg --collection ansible_collections/tivro/suite "
             "--collection-version 0.1.0 -w plugins/modules");
  EXPECT_EQ(validated.status, 0) << validated.out;
  // With -w warnings are printed too, so empty output means neither an error nor a warning.
  EXPECT_EQ(validated.out, "");
}

}  // namespace
}  // namespace tivro

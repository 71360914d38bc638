// The choice of the home: the program's own directory when it holds the data
// file, else TIVRO_HOME, else the per-user home, made on the first start from
// the installed suite files and used as it is found afterwards.
#include "os/home_location.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/exit_of_child.h"
#include "support/scratch_directory.h"

namespace tivro {
namespace {

namespace fs = std::filesystem;
using os::HomeKind;
using testing::ExitOfChild;

class HomeLocation : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_.Path() / "usr/bin");
    fs::create_directories(root_.Path() / "usr/share/tivroset");
    fs::create_directories(root_.Path() / "usr/libexec/tivroset");
    for (const char* name : {"tivro.dat", "datok", "tivro.txt"}) {
      root_.Write(std::string("usr/share/tivroset/") + name, std::string("installed ") + name);
    }
    root_.Write("usr/libexec/tivroset/tl", "viewer");
    fs::create_directories(root_.Path() / "user");
  }

  std::string Program() const { return root_.File("usr/bin"); }
  os::InstalledSuite Suite() const {
    return {root_.File("usr/share/tivroset"), root_.File("usr/libexec/tivroset")};
  }
  os::HomeEnvironment Environment() const { return {"", "", root_.File("user")}; }
  std::string PerUser() const { return root_.File("user/.local/share/tivro") + "/"; }

  testing::ScratchDirectory root_;
};

TEST_F(HomeLocation, TheFirstStartMakesThePerUserHomeAndLaterStartsKeepIt) {
  const os::HomeChoice first = os::ChooseHome(Program(), Suite(), Environment());
  EXPECT_EQ(first.kind, HomeKind::kPerUser);
  EXPECT_EQ(first.directory, PerUser());
  EXPECT_EQ(testing::ScratchDirectory::ReadFile(PerUser() + "tivro.dat"), "installed tivro.dat");
  EXPECT_FALSE(fs::is_symlink(PerUser() + "tivro.dat")) << "the data file is the user's own";
  for (const char* name : {"datok", "tivro.txt", "tl"}) {
    EXPECT_TRUE(fs::is_symlink(PerUser() + name)) << name;
    EXPECT_TRUE(fs::exists(PerUser() + name)) << name;
  }
  EXPECT_EQ(os::DataFileIn(first.directory), PerUser() + "tivro.dat");
  // Nothing of the laying out is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_.File("user/.local/share")),
                          fs::directory_iterator()),
            1);

  std::ofstream(PerUser() + "tivro.dat") << "saved by the user";
  fs::remove(PerUser() + "datok");
  const os::HomeChoice second = os::ChooseHome(Program(), Suite(), Environment());
  EXPECT_EQ(second.directory, PerUser());
  EXPECT_EQ(testing::ScratchDirectory::ReadFile(PerUser() + "tivro.dat"), "saved by the user");
  EXPECT_FALSE(fs::exists(PerUser() + "datok")) << "a home found is used as it is";
}

TEST_F(HomeLocation, LinksThatPointNowhereArePointedAtTheSuiteInstalledAgain) {
  os::ChooseHome(Program(), Suite(), Environment());
  // The user keeps the data file on a stick that is not there now.
  fs::remove(PerUser() + "tivro.dat");
  fs::create_symlink(root_.File("stick/tivro.dat"), PerUser() + "tivro.dat");
  fs::create_symlink(root_.File("stick/notes"), PerUser() + "notes");
  // The suite removed, and installed again under another prefix.
  fs::rename(root_.Path() / "usr", root_.Path() / "opt");
  const os::InstalledSuite again{root_.File("opt/share/tivroset"),
                                 root_.File("opt/libexec/tivroset")};
  os::ChooseHome(root_.File("opt/bin"), again, Environment());

  EXPECT_EQ(fs::read_symlink(PerUser() + "datok"), root_.Path() / "opt/share/tivroset/datok");
  EXPECT_EQ(fs::read_symlink(PerUser() + "tl"), root_.Path() / "opt/libexec/tivroset/tl");
  EXPECT_EQ(fs::read_symlink(PerUser() + "tivro.dat"), root_.Path() / "stick/tivro.dat")
      << "the data file is never touched";
  EXPECT_EQ(fs::read_symlink(PerUser() + "notes"), root_.Path() / "stick/notes")
      << "a link the suite has no file for stays";
  EXPECT_FALSE(fs::exists(PerUser() + "datok.tivro-new"));
}

TEST_F(HomeLocation, ThePortableLayoutWinsOverTivroHomeWhichWinsOverThePerUserHome) {
  fs::create_directories(root_.Path() / "named");
  os::HomeEnvironment environment = Environment();
  environment.tivroHome = root_.File("named");
  environment.xdgDataHome = root_.File("xdg");

  const os::HomeChoice named = os::ChooseHome(Program(), Suite(), environment);
  EXPECT_EQ(named.kind, HomeKind::kNamed);
  EXPECT_EQ(named.directory, root_.File("named") + "/");
  EXPECT_THAT(named.why, ::testing::HasSubstr("TIVRO_HOME"));
  EXPECT_FALSE(fs::exists(root_.Path() / "xdg")) << "no per-user home is made then";
  EXPECT_FALSE(fs::exists(root_.Path() / "named/tivro.dat")) << "a named home is not filled";

  root_.Write("usr/bin/TIVRO.DAT", "portable");
  const os::HomeChoice portable = os::ChooseHome(Program(), Suite(), environment);
  EXPECT_EQ(portable.kind, HomeKind::kPortable);
  EXPECT_EQ(portable.directory, Program() + "/");
}

// The programs the front end starts run in other directories: a relative
// TIVRO_HOME is taken from where the front end started, once.
TEST_F(HomeLocation, ARelativeTivroHomeIsMadeAbsolute) {
  fs::create_directories(root_.Path() / "named");
  os::HomeEnvironment environment = Environment();
  environment.tivroHome = "./named/../named";
  const fs::path before = fs::current_path();
  fs::current_path(root_.Path());
  const os::HomeChoice named = os::ChooseHome(Program(), Suite(), environment);
  fs::current_path(before);
  EXPECT_EQ(named.kind, HomeKind::kNamed);
  EXPECT_EQ(named.directory, root_.File("named") + "/");
}

TEST_F(HomeLocation, XdgDataHomePlacesThePerUserHomeUnlessItIsRelative) {
  const struct {
    std::string xdg;
    std::string expected;
  } cases[] = {
      {root_.File("xdg"), root_.File("xdg") + "/tivro/"},
      {root_.File("xdg") + "/", root_.File("xdg") + "/tivro/"},
      {"relative/data", PerUser()},
  };
  for (const auto& c : cases) {
    os::HomeEnvironment environment = Environment();
    environment.xdgDataHome = c.xdg;
    EXPECT_EQ(os::PerUserHome(environment), c.expected) << c.xdg;
  }
  EXPECT_EQ(os::PerUserHome({}), std::nullopt);
}

// What a killed first start left is cleared away by the next; a start still
// laying its home out, and what only looks alike, is left alone.
TEST_F(HomeLocation, TheFirstStartRemovesTheStagingOfAKilledOne) {
  const fs::path share = root_.Path() / "user/.local/share";
  for (const char* name : {".tivro-first-start-a1B2c3", ".tivro-first-start-live01",
                           ".tivro-first-start-a1B2c", ".tivro-backup"}) {
    fs::create_directories(share / name);
    std::ofstream(share / name / "tivro.dat") << "rest";
  }
  const int live = ::open((share / ".tivro-first-start-live01").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(live, 0);
  ASSERT_EQ(::flock(live, LOCK_EX), 0);
  os::ChooseHome(Program(), Suite(), Environment());
  ::close(live);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(share)) left.push_back(entry.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".tivro-backup", ".tivro-first-start-a1B2c",
                                            ".tivro-first-start-live01", "tivro"}));
}

// The directories the first start makes above the home are the user's alone.
TEST_F(HomeLocation, TheDirectoriesMadeAboveTheHomeAreTheUsersAlone) {
  os::HomeEnvironment environment = Environment();
  environment.xdgDataHome = root_.File("xdg/data");
  const mode_t umask = ::umask(022);
  const os::HomeChoice choice = os::ChooseHome(Program(), Suite(), environment);
  ::umask(umask);
  EXPECT_EQ(choice.directory, root_.File("xdg/data/tivro/"));
  EXPECT_EQ(fs::status(root_.Path() / "xdg").permissions(), fs::perms::owner_all);
  EXPECT_EQ(fs::status(root_.Path() / "xdg/data").permissions(), fs::perms::owner_all);
  EXPECT_TRUE(fs::exists(root_.Path() / "xdg/data/tivro/tivro.dat"));
}

// A file or a link in the home's place is left as it is, and the reason says what it is.
TEST_F(HomeLocation, TheReasonSaysWhatTakesTheHomesPlace) {
  const fs::path home = PerUser().substr(0, PerUser().size() - 1);
  fs::create_directories(home.parent_path());
  const struct {
    const char* what;
    std::function<void()> place;
    std::string reason;
  } cases[] = {
      {"a file", [&] { std::ofstream(home) << "x"; }, home.string() + " is a file"},
      {"a dangling link", [&] { fs::create_symlink("weg", home); },
       home.string() + " is a link to weg, which does not exist"},
      {"a link to a file", [&] { fs::create_symlink(Suite().dataDirectory + "/datok", home); },
       "which is no directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.place();
    const os::HomeChoice choice = os::ChooseHome(Program(), Suite(), Environment());
    EXPECT_THAT(choice.why, ::testing::HasSubstr(c.reason));
    EXPECT_EQ(std::distance(fs::directory_iterator(home.parent_path()), fs::directory_iterator()),
              1);
    fs::remove(home);
  }
}

// Every flock of the process fails from now on, as on a file system without
// locks; false where the system refuses the filter.
bool RefuseLocks() {
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_flock, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOLCK),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// A start that may open no more files says so and leaves nothing beside the
// home, rather than making staging directories for ever.
TEST_F(HomeLocation, AStartThatCanOpenNoFileSaysSoAndLeavesNothing) {
  const fs::path share = root_.Path() / "user/.local/share";
  fs::create_directories(share);
  const std::optional<int> status = ExitOfChild([&] {
    // UBSan checks the type of the error the start catches, and of the
    // buffer its message is formatted in, through a pipe, which needs
    // descriptors: it learns the types here, while there are some.
    try {
      throw fs::filesystem_error("", std::error_code());
    } catch (const fs::filesystem_error& known) {
      static_cast<void>(fmt::format("{}", known.what()));
    }
    // Every new descriptor would be at least the lowest free one.
    const int lowest = ::dup(STDIN_FILENO);
    ::close(lowest);
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(lowest);
    ::setrlimit(RLIMIT_NOFILE, &limit);
    const os::HomeChoice choice = os::ChooseHome(Program(), Suite(), Environment());
    return choice.why.find("it could not be made") != std::string::npos ? 0 : 1;
  });
  EXPECT_EQ(status, 0) << "the start ends, and the reason says it failed";
  EXPECT_TRUE(fs::is_empty(share));
}

// Where the file system has no locks the first start makes the home all the
// same, unlocked as a save is then, rather than staging directories for ever.
TEST_F(HomeLocation, WithoutLocksTheFirstStartMakesTheHomeAllTheSame) {
  const std::optional<int> status = ExitOfChild([&] {
    if (!RefuseLocks()) return 2;
    const os::HomeChoice choice = os::ChooseHome(Program(), Suite(), Environment());
    return os::DataFileIn(choice.directory) ? 0 : 1;
  });
  if (status == 2) GTEST_SKIP() << "the system takes no seccomp filter here";
  EXPECT_EQ(status, 0) << "the start ends with the home made";
  EXPECT_EQ(std::distance(fs::directory_iterator(root_.File("user/.local/share")),
                          fs::directory_iterator()),
            1);
}

TEST_F(HomeLocation, WithoutTheInstalledSampleNothingIsMadeAndTheReasonSaysSo) {
  fs::remove(root_.File("usr/share/tivroset/tivro.dat"));
  const os::HomeChoice choice = os::ChooseHome(Program(), Suite(), Environment());
  EXPECT_EQ(choice.directory, PerUser());
  EXPECT_FALSE(fs::exists(PerUser()));
  EXPECT_THAT(choice.why, ::testing::HasSubstr(root_.File("usr/share/tivroset/tivro.dat")));
  EXPECT_EQ(os::DataFileIn(choice.directory), std::nullopt);
}

}  // namespace
}  // namespace tivro

namespace tivro {
namespace {

// Every home goes first on PATH, the portable one too; one with ':' cannot.
TEST(HomeSearchPath, TheHomeGoesFirstOnPathWhereItCan) {
  const std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
  const struct {
    os::HomeKind kind;
    std::string home;
    std::string expected;
  } cases[] = {
      {os::HomeKind::kPortable, "/home/u/tivro/", "/home/u/tivro:/usr/bin:/bin"},
      {os::HomeKind::kNamed, "/home/u/tivro/", "/home/u/tivro:/usr/bin:/bin"},
      {os::HomeKind::kPerUser, "/home/u/tivro/", "/home/u/tivro:/usr/bin:/bin"},
      {os::HomeKind::kNamed, "/home/u/a:b/", "/usr/bin:/bin"},
  };
  for (const auto& c : cases) {
    ::setenv("PATH", "/usr/bin:/bin", 1);
    os::PutHomeOnSearchPath({c.kind, c.home, ""});
    EXPECT_EQ(std::string(std::getenv("PATH")), c.expected);
  }
  ::setenv("PATH", saved.c_str(), 1);
}

}  // namespace
}  // namespace tivro

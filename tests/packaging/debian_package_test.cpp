// The Debian package as dpkg-buildpackage builds it from debian/, twice
// (the fixture build_package_twice.sh): the same bytes both times, no error
// or warning from lintian, and the package unpacked into a scratch root
// starts there on a fresh per-user home.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "frame/front_end_checks.h"
#include "packaging/installed_files.h"
#include "support/golden_image.h"
#include "support/run_program.h"
#include "support/scratch_directory.h"

namespace tivro {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::RunBuiltProgram;

const fs::path kBuilds = TIVRO_BUILD_DIR "/debian-package";

// The files a build left, by name, with their bytes.
std::map<std::string, std::string> FilesOf(const std::string& build, const std::string& ending) {
  std::map<std::string, std::string> files;
  if (!fs::is_directory(kBuilds / build)) return files;
  for (const auto& entry : fs::directory_iterator(kBuilds / build)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(ending)) files[name] = testing::ScratchDirectory::ReadFile(entry.path());
  }
  return files;
}

std::string ThePackage() {
  const fs::path package = kBuilds / "first" / "tivroset_" TIVROSET_VERSION "_amd64.deb";
  if (fs::exists(package)) return package.string();
  for (const auto& [name, bytes] : FilesOf("first", ".deb")) {
    if (name.starts_with("tivroset_")) return (kBuilds / "first" / name).string();
  }
  return "";
}

class DebianPackage : public ::testing::Test {
 protected:
  void SetUp() override {
    if (ThePackage().empty()) GTEST_SKIP() << "no package was built: see " << kBuilds;
  }
};

TEST_F(DebianPackage, TwoBuildsOfTheSameSourceAreTheSameBytes) {
  const auto first = FilesOf("first", ".deb");
  const auto second = FilesOf("second", ".deb");
  ASSERT_EQ(first.size(), 2U) << "the package and its debug symbols";
  ASSERT_EQ(second.size(), first.size());
  for (const auto& [name, bytes] : first) {
    ASSERT_TRUE(second.contains(name)) << name;
    EXPECT_TRUE(second.at(name) == bytes) << name << " differs between the builds";
  }
}

TEST_F(DebianPackage, DependsOnTheSharedLibrariesItLinks) {
  const auto depends = RunBuiltProgram("/usr/bin/dpkg-deb", {"-f", ThePackage(), "Depends"});
  EXPECT_THAT(depends.out, HasSubstr("libsdl2"));
  EXPECT_THAT(depends.out, HasSubstr("libpng16"));
  EXPECT_THAT(depends.out, HasSubstr("libc6"));
}

// The window starts without loading the shared C++ runtime (and so without
// a shared libfmt, which would bring it): it carries its own copy.
TEST_F(DebianPackage, TheWindowLoadsNoSharedCxxRuntime) {
  testing::ScratchDirectory scratch;
  const fs::path root = scratch.Path() / "root";
  ASSERT_EQ(RunBuiltProgram("/usr/bin/dpkg", {"-x", ThePackage(), root.string()}).status, 0);
  const auto needed =
      RunBuiltProgram("/usr/bin/readelf", {"-d", (root / "usr/bin/tivroset").string()});
  ASSERT_EQ(needed.status, 0) << needed.err;
  EXPECT_THAT(needed.out, HasSubstr("libSDL2"));
  for (const char* library : {"libstdc++", "libgcc_s", "libfmt"}) {
    EXPECT_THAT(needed.out, Not(HasSubstr(library))) << library;
  }
}

TEST_F(DebianPackage, InstallsAndStartsOnAFreshPerUserHome) {
  testing::ScratchDirectory scratch;
  const fs::path root = scratch.Path() / "root";
  ASSERT_EQ(RunBuiltProgram("/usr/bin/dpkg", {"-x", ThePackage(), root.string()}).status, 0);
  testing::ExpectInstalled(root, ".gz");
  for (const char* file : {"copyright", "changelog.gz"}) {
    EXPECT_TRUE(fs::is_regular_file(root / "usr/share/doc/tivroset" / file)) << file;
  }

  const fs::path user = scratch.Path() / "user";
  fs::create_directories(user);
  const std::string shot = scratch.File("shot.png");
  const auto run = RunBuiltProgram(
      "/usr/bin/env", {"-u", "TIVRO_HOME", "-u", "XDG_DATA_HOME", "HOME=" + user.string(),
                       (root / "usr/bin/tivroset-run").string(), "--shot", shot});
  ASSERT_EQ(run.status, 0) << run.err;
  const fs::path home = user / ".local/share/tivro";
  EXPECT_TRUE(fs::is_regular_file(home / "tivro.dat"));
  EXPECT_EQ(fs::read_symlink(home / "datsav"), root / "usr/share/tivroset/datsav");
  EXPECT_TRUE(testing::MatchesGoldenImage(testing::ScreenOfShot(shot),
                                          testing::ExpectedScreen("after_start"),
                                          testing::kOwnedElsewhere));
}

// Debian's own checker: errors and warnings fail; its notes may stay, and so
// may the overrides, each of which gives its reason in a comment above it.
TEST_F(DebianPackage, LintianFindsNoErrorOrWarning) {
  if (!fs::exists("/usr/bin/lintian")) GTEST_SKIP() << "lintian is not installed";
  const auto changes = FilesOf("first", ".changes");
  ASSERT_EQ(changes.size(), 1U);
  const auto lintian =
      RunBuiltProgram("/usr/bin/lintian", {"--fail-on", "error,warning", "--display-info",
                                           (kBuilds / "first" / changes.begin()->first).string()});
  EXPECT_EQ(lintian.status, 0) << lintian.out << lintian.err;

  std::istringstream overrides(
      testing::ScratchDirectory::ReadFile(TIVRO_SOURCE_DIR "/debian/tivroset.lintian-overrides"));
  bool reasoned = false;
  for (std::string line; std::getline(overrides, line);) {
    if (line.empty()) continue;
    if (line.starts_with("#")) {
      reasoned = true;
      continue;
    }
    EXPECT_TRUE(reasoned) << "an override without its reason: " << line;
    reasoned = false;
  }
}

}  // namespace
}  // namespace tivro

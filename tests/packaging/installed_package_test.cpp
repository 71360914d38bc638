// The program as a user installs it: cmake --install into a DESTDIR, and the
// Debian package built by CPack, unpacked into a scratch root and started
// there on a fresh per-user home.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "frame/front_end_checks.h"
#include "support/golden_image.h"
#include "support/run_program.h"
#include "support/scratch_directory.h"

namespace tivro {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::RunBuiltProgram;

const std::vector<std::string> kInstalledFiles = {
    "usr/bin/tivroset",
    "usr/bin/tivroset-run",
    "usr/bin/tivro-dat",
    "usr/bin/tivro-pic",
    "usr/libexec/tivroset/tl",
    "usr/libexec/tivroset/tivro.exe",
    "usr/libexec/tivroset/vurn.exe",
    "usr/libexec/tivroset/kelvo.exe",
    "usr/share/tivroset/tivro.dat",
    "usr/share/tivroset/tivro.txt",
    "usr/share/tivroset/datok",
    "usr/share/tivroset/datstop",
    "usr/share/tivroset/datsav",
    "usr/share/tivroset/tivro.1",
    "usr/share/tivroset/tivro.2",
    "usr/share/man/man1/tivroset.1.gz",
    "usr/share/man/man1/tivroset-run.1.gz",
    "usr/share/man/man1/tivro-dat.1.gz",
    "usr/share/man/man1/tivro-pic.1.gz",
    "usr/share/man/man7/tivro.7.gz",
    "usr/share/bash-completion/completions/tivroset",
    "usr/share/bash-completion/completions/tivroset-run",
    "usr/share/bash-completion/completions/tivro-dat",
    "usr/share/bash-completion/completions/tivro-pic",
    "usr/share/applications/tivroset.desktop",
    "usr/share/icons/hicolor/32x32/apps/tivroset.png",
    "usr/share/icons/hicolor/48x48/apps/tivroset.png",
    "usr/share/icons/hicolor/64x64/apps/tivroset.png",
    "usr/share/icons/hicolor/128x128/apps/tivroset.png",
    "usr/share/doc/tivroset/copyright",
    "usr/share/doc/tivroset/changelog.gz",
    "usr/share/lintian/overrides/tivroset",
};

int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ExpectInstalled(const fs::path& root) {
  for (const std::string& file : kInstalledFiles) {
    EXPECT_TRUE(fs::is_regular_file(root / file)) << file;
  }
  for (const char* program : {"tivroset", "tivroset-run", "tivro-dat", "tivro-pic"}) {
    const auto permissions = fs::status(root / "usr/bin" / program).permissions();
    EXPECT_NE(permissions & fs::perms::others_exec, fs::perms::none) << program;
  }
}

TEST(Install, DestdirGetsEveryFileUnderThePrefix) {
  testing::ScratchDirectory destdir;
  ASSERT_EQ(Shell("DESTDIR='" + destdir.Path().string() +
                  "' cmake --install '" TIVRO_BUILD_DIR "' --prefix /usr >'" + destdir.File("log") +
                  "' 2>&1"),
            0)
      << destdir.Read("log");
  ExpectInstalled(destdir.Path());
  // The pages are made from their sources.
  const auto page = [&](const std::string& name) {
    return RunBuiltProgram("/bin/zcat", {destdir.File("usr/share/man/" + name + ".gz")}).out;
  };
  EXPECT_THAT(page("man1/tivro-dat.1"), HasSubstr("formatVersion"));
  EXPECT_THAT(page("man1/tivroset.1"), HasSubstr("TIVRO_HOME"));
  EXPECT_THAT(page("man7/tivro.7"), HasSubstr("TIVRO_SCALE"));
  EXPECT_THAT(destdir.Read("usr/share/applications/tivroset.desktop"), HasSubstr("Icon=tivroset"));
}

TEST(Install, BashCompletesSubcommandsOptionsAndFieldNames) {
  testing::ScratchDirectory scratch;
  scratch.Write("tivro.dat", testing::ScratchDirectory::ReadFile(TIVRO_ASSETS_DIR "/tivro.dat"));
  const struct {
    std::string words;
    std::string expected;
  } cases[] = {
      {"tivro-dat s", "set show"},
      {"tivro-dat show --", "--help --json"},
      {"tivro-dat get " + scratch.File("tivro.dat") + " scannerN", "scannerName"},
      {"tivro-dat set " + scratch.File("tivro.dat") + " scannerO", "scannerOptions="},
      {"tivro-pic ", "--help --help-all --version from-png to-png"},
      {"tivroset-run --no-", "--no-mouse --no-vga"},
  };
  for (const auto& c : cases) {
    scratch.Write("complete.sh", "PATH='" TIVRO_APPS_DIR
                                 "':$PATH\n"
                                 "source '" TIVRO_SOURCE_DIR
                                 "/packaging/tivro.bash-completion'\n"
                                 "COMP_LINE='" +
                                     c.words +
                                     "'\n"
                                     "read -ra COMP_WORDS <<<\"$COMP_LINE\"\n"
                                     "[[ $COMP_LINE == *' ' ]] && COMP_WORDS+=('')\n"
                                     "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
                                     "$(complete -p ${COMP_WORDS[0]} | awk '{print $3}')\n"
                                     "printf '%s\\n' \"${COMPREPLY[@]}\" | sort | paste -sd ' '\n");
    const auto result = RunBuiltProgram("/bin/bash", {scratch.File("complete.sh")});
    EXPECT_EQ(result.out, c.expected + "\n") << c.words << result.err;
  }
}

// The package as CPack builds it from this build tree, in `scratch`/out.
std::string BuildPackage(const testing::ScratchDirectory& scratch) {
  if (Shell("cpack --config '" TIVRO_BUILD_DIR "/CPackConfig.cmake' -G DEB -B '" +
            scratch.File("out") + "' >'" + scratch.File("log") + "' 2>&1") != 0) {
    ADD_FAILURE() << scratch.Read("log");
    return "";
  }
  for (const auto& entry : fs::directory_iterator(scratch.Path() / "out")) {
    if (entry.path().extension() == ".deb") return entry.path().string();
  }
  ADD_FAILURE() << "no package: " << scratch.Read("log");
  return "";
}

TEST(Install, TheAnsibleCollectionIsWhereAnsibleLooks) {
  if (Shell("command -v ansible-doc >/dev/null") != 0) {
    GTEST_SKIP() << "ansible-doc is missing (Debian package ansible-core)";
  }
  testing::ScratchDirectory destdir;
  ASSERT_EQ(Shell("DESTDIR='" + destdir.Path().string() +
                  "' cmake --install '" TIVRO_BUILD_DIR "' --prefix /usr >'" + destdir.File("log") +
                  "' 2>&1"),
            0)
      << destdir.Read("log");
  const fs::path collection =
      destdir.Path() / "usr/share/ansible/collections/ansible_collections/tivro/suite";
  EXPECT_TRUE(fs::is_regular_file(collection / "plugins/modules/tivro_setting.py"));
  EXPECT_FALSE(fs::exists(collection / "tests"));
  for (const char* module : {"tivro.suite.tivro_setting", "tivro.suite.tivro_setting_info"}) {
    const auto doc = RunBuiltProgram(
        "/usr/bin/env",
        {"ANSIBLE_COLLECTIONS_PATH=" + destdir.File("usr/share/ansible/collections"),
         "ANSIBLE_HOME=" + destdir.File("ansible"), "ansible-doc", module});
    EXPECT_EQ(doc.status, 0) << doc.err;
    EXPECT_THAT(doc.out, HasSubstr("tivro-dat")) << module;
  }
}

TEST(Package, TheDebianPackageInstallsAndStartsOnAFreshPerUserHome) {
  if (Shell("command -v dpkg-deb >/dev/null") != 0) GTEST_SKIP() << "not a Debian system";
  testing::ScratchDirectory scratch;
  const std::string package = BuildPackage(scratch);
  ASSERT_FALSE(package.empty());

  const auto depends = RunBuiltProgram("/usr/bin/dpkg-deb", {"-f", package, "Depends"});
  EXPECT_THAT(depends.out, HasSubstr("libsdl2")) << "dependencies come from the shared libraries";
  EXPECT_THAT(depends.out, HasSubstr("libpng16"));
  EXPECT_THAT(depends.out, HasSubstr("libc6"));

  const fs::path root = scratch.Path() / "root";
  ASSERT_EQ(RunBuiltProgram("/usr/bin/dpkg", {"-x", package, root.string()}).status, 0);
  ExpectInstalled(root);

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
TEST(Package, LintianFindsNoErrorOrWarning) {
  if (Shell("command -v lintian >/dev/null") != 0) GTEST_SKIP() << "lintian is not installed";
  testing::ScratchDirectory scratch;
  const std::string package = BuildPackage(scratch);
  ASSERT_FALSE(package.empty());
  const auto lintian = RunBuiltProgram("/usr/bin/lintian",
                                       {"--fail-on", "error,warning", "--display-info", package});
  EXPECT_EQ(lintian.status, 0) << lintian.out << lintian.err;

  std::istringstream overrides(
      testing::ScratchDirectory::ReadFile(TIVRO_SOURCE_DIR "/packaging/debian/lintian-overrides"));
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

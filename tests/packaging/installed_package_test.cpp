// The program as a user installs it: cmake --install into a DESTDIR, and
// the bash completion it installs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "packaging/installed_files.h"
#include "support/run_program.h"
#include "support/scratch_directory.h"

namespace tivro {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::RunBuiltProgram;

// Installs the built tree into a scratch directory and runs the completion script in a real bash,
// then judges both by the files laid out and the text printed. Each test has its own scratch
// directory, so the tests depend on the build and source trees but not on each other. Shell gives
// the exit code of a command, or -1 when it did not end by exiting, so a comparison with 0 covers
// both.
int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Install, DestdirGetsEveryFileUnderThePrefix) {
  testing::ScratchDirectory destdir;
  // The later checks need the whole tree, so a failed install ends the test here and prints its
  // log, which is written inside the scratch directory.
  ASSERT_EQ(Shell("DESTDIR='" + destdir.Path().string() +
                  "' cmake --install '" TIVRO_BUILD_DIR "' --prefix /usr >'" + destdir.File("log") +
                  "' 2>&1"),
            0)
      << destdir.Read("log");
  testing::ExpectInstalled(destdir.Path(), "");
  // The pages are made from their sources.
  const auto page = [&](const std::string& name) {
    // An absent page gives no output, so the searches below fail for it too.
    return RunBuiltProgram("/bin/zcat", {destdir.File("usr/share/man/" + name + ".gz")}).out;
  };
  EXPECT_THAT(page("man1/tivro-dat.1"), HasSubstr("formatVersion"));
  EXPECT_THAT(page("man1/tivroset.1"), HasSubstr("TIVRO_HOME"));
  EXPECT_THAT(page("man7/tivro.7"), HasSubstr("TIVRO_SCALE"));
  EXPECT_THAT(destdir.Read("usr/share/applications/tivroset.desktop"), HasSubstr("Icon=tivroset"));
}

TEST(Install, BashCompletesSubcommandsOptionsAndFieldNames) {
  testing::ScratchDirectory scratch;
  // The get and set cases name this file on the command line, and the field names are completed
  // with it there.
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
    // The script does by hand what bash does on Tab. "tivro-dat show --" gives three words and
    // COMP_CWORD 2; for "tivro-pic " read drops the last blank, so an empty word is added and
    // COMP_CWORD is 1. The third word that complete -p prints is the completion function, which is
    // then called. Sorting makes the order of the offers irrelevant.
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
    // Both variables point into the scratch directory, so the collection found is the one just
    // installed and Ansible's own files stay out of the user's home.
    const auto doc = RunBuiltProgram(
        "/usr/bin/env",
        {"ANSIBLE_COLLECTIONS_PATH=" + destdir.File("usr/share/ansible/collections"),
         "ANSIBLE_HOME=" + destdir.File("ansible"), "ansible-doc", module});
    EXPECT_EQ(doc.status, 0) << doc.err;
    EXPECT_THAT(doc.out, HasSubstr("tivro-dat")) << module;
  }
}

}  // namespace
}  // namespace tivro

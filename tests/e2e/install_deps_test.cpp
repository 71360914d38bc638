// scripts/install-deps.sh started by a user who is not root: through sudo
// where there is one, else with the command to run as root. The package
// manager and the user's identity are stand-ins: nothing is installed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/run_program.h"
#include "support/scratch_directory.h"

namespace tivro {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

void WriteProgram(const fs::path& path, const std::string& text) {
  std::ofstream(path) << text;
  fs::permissions(path, fs::perms(0755));
}

TEST(InstallDeps, AUserWhoIsNotRootGoesThroughSudoOrIsToldWhatToRunAsRoot) {
  const std::string script = TIVRO_SOURCE_DIR "/scripts/install-deps.sh";
  for (const bool sudo : {true, false}) {
    SCOPED_TRACE(sudo ? "with sudo" : "without sudo");
    // Only the commands the script needs before it installs: no package is
    // there, and whoever runs apt-get or sudo leaves a note.
    testing::ScratchDirectory tools;
    for (const char* command : {"grep", "realpath"}) {
      fs::create_symlink(fs::path("/usr/bin") / command, tools.Path() / command);
    }
    WriteProgram(tools.Path() / "id", "#!/bin/sh\necho 1000\n");
    WriteProgram(tools.Path() / "dpkg-query", "#!/bin/sh\nexit 1\n");
    WriteProgram(tools.Path() / "apt-get",
                 "#!/bin/sh\necho apt-get >>'" + tools.File("ran") + "'\n");
    if (sudo) {
      WriteProgram(tools.Path() / "sudo",
                   "#!/bin/sh\necho sudo \"$@\" >>'" + tools.File("ran") + "'\n");
    }
    const auto result = testing::RunBuiltProgram(
        "/usr/bin/env", {"PATH=" + tools.Path().string(), "/bin/bash", script, "build"});
    const std::string ran = fs::exists(tools.File("ran")) ? tools.Read("ran") : "";
    if (sudo) {
      EXPECT_EQ(result.status, 0) << result.err;
      EXPECT_EQ(ran, "sudo -- " + script + " build\n");
    } else {
      EXPECT_EQ(result.status, 1);
      EXPECT_THAT(result.err, HasSubstr("missing: build-essential cmake"));
      EXPECT_THAT(result.err, HasSubstr("there is no sudo; as root, run:\n  " +
                                        fs::canonical(script).string() + " build\n"));
      EXPECT_EQ(ran, "");
    }
  }
}

}  // namespace
}  // namespace tivro

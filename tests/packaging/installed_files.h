// The files an install lays out under its root, for the tests of the install
// and of the Debian package.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tivro::testing {

// Checks that an install tree is complete, from a list of paths relative to the root and a
// function that looks each one up there. The function records failures with EXPECT, so one run
// reports every missing file and the calling test goes on. Documents whose names depend on the
// kind of install are kept out of the list and checked with the ending the caller passes.
inline const std::vector<std::string> kInstalledFiles = {
    "usr/bin/tivroset",
    "usr/bin/tivroset-run",
    "usr/bin/tivro-dat",
    "usr/bin/tivro-pic",
    "usr/libexec/tivroset/tl",
    "usr/libexec/tivroset/tivroset-terminal",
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
    "usr/share/doc/tivroset/docs/setup-screen.png",
    "usr/share/doc/tivroset/docs/setup-session.gif",
};

// Every file there, the programs executable by all. `compressed` ends the
// documents' names: ".gz" in the package, which compresses them, else empty.
inline void ExpectInstalled(const std::filesystem::path& root, const std::string& compressed) {
  namespace fs = std::filesystem;
  for (const std::string& file : kInstalledFiles) {
    EXPECT_TRUE(fs::is_regular_file(root / file)) << file;
  }
  // With ".gz" the second name becomes usr/share/doc/tivroset/docs/terminals.md.gz, with an empty
  // ending it stays docs/terminals.md.
  for (const char* document : {"README.md", "docs/terminals.md"}) {
    const std::string file = std::string("usr/share/doc/tivroset/") + document + compressed;
    EXPECT_TRUE(fs::is_regular_file(root / file)) << file;
  }
  for (const char* program : {"tivroset", "tivroset-run", "tivro-dat", "tivro-pic"}) {
    const auto permissions = fs::status(root / "usr/bin" / program).permissions();
    // Only the bit for others is tested: 0755 passes, 0750 fails. A missing program is reported by
    // the list check above, since its status has unknown permissions, which include this bit.
    EXPECT_NE(permissions & fs::perms::others_exec, fs::perms::none) << program;
  }
}

}  // namespace tivro::testing

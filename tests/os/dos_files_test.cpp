/*
 * Checks DOS-style file lookup on the host's file system: matching names against wildcard
 * patterns, choosing one file among several matches, and finding the program's own directory.
 * FindFirst is tried on real files in a scratch directory, and its answer keeps the directory
 * prefix it was given.
 */
#include "os/dos_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/scratch_directory.h"

namespace tivro::os {
namespace {

TEST(DosNameMatches, MatchesAsDosDoes) {
  const struct {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"tivro.dat", "TIVRO.DAT", true},
      {"TIVRO.DAT", "tivro.dat", true},
      {"tivro.dat", "tivro.da", false},
      {"tivro.dat", "tivro.dat.bak", false},
      {"*.dat", "tivro.dat", true},
      {"*.dat", "tivro.txt", false},
      {"*", "README", true},
      {"*", "tivro.dat", false},  // no extension wanted
      {"*.*", "README", true},
      {"*.*", "tivro.dat", true},
      {"*.", "tivro", true},
      {"*.", "tivro.dat", false},
      {"t*.d*", "tivro.dat", true},
      {"t*o.dat", "tax.dat", true},  // * ends its part
      {"tiv?o.dat", "tivro.dat", true},
      {"tiv?o.dat", "tivo.dat", false},
      {"tivro.da?", "tivro.dat", true},
      {"tivro.da?", "tivro.da", true},  // ? at the end: nothing
      {"tivr??", "tivro", true},
      {"tivro.d?", "tivro.dat", false},
      {"?ivro.dat", "ivro.dat", false},
      {"datok", "DATOK", true},
      {"*.x", ".x", true},
      {"a.b.c", "A.B.C", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DosNameMatches(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
  }
}

TEST(FindFirst, PrefersTheExactNameElseTheSmallestMatch) {
  testing::ScratchDirectory dir;
  // The first two names differ only in case, so the test needs a case-sensitive file system.
  for (const char* name : {"Tivro.Dat", "TIVRO.DAT", "tivro.txt", ".versteckt.dat"}) {
    dir.Write(name, "x");
  }
  std::filesystem::create_directory(dir.Path() / "archiv.dat");
  const std::string home = dir.Slashed();
  EXPECT_EQ(FindFirst(home + "tivro.dat"), home + "TIVRO.DAT");
  EXPECT_EQ(FindFirst(home + "Tivro.Dat"), home + "Tivro.Dat");
  EXPECT_EQ(FindFirst(home + "ARCHIV.DAT"), home + "archiv.dat");  // directories count
  EXPECT_EQ(FindFirst(home + "*.dat"), home + ".versteckt.dat");   // hidden ones too
  EXPECT_EQ(FindFirst(home + "tivro.t?t"), home + "tivro.txt");
  EXPECT_EQ(FindFirst(home + "datok"), std::nullopt);
  EXPECT_EQ(FindFirst(home + "fehlt/tivro.dat"), std::nullopt);
  EXPECT_EQ(FindFirst(home), std::nullopt);
}

TEST(ExecutableDirectory, IsTheDirectoryOfTheRunningProgram) {
  const std::string directory = ExecutableDirectory();
  ASSERT_TRUE(directory.ends_with('/'));
  EXPECT_TRUE(std::filesystem::path(directory).is_absolute());
  bool found = false;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    // Compares the file itself, not its name, with the running program as Linux shows it.
    found = found || std::filesystem::equivalent(entry.path(), "/proc/self/exe");
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace tivro::os

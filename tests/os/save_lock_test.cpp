// The save lock and the clean-up after a killed save, and the bounded read
// that every file reader shares.
#include "os/save_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "os/file_descriptor.h"
#include "support/directory_entries.h"
#include "support/scratch_directory.h"

namespace tivro::os {
namespace {

namespace fs = std::filesystem;

// Whether another program could lock the file that the path names now.
bool LockableByAnother(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  const bool free = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  if (fd >= 0) ::close(fd);
  return free;
}

// Another save replaces the file between the lock's open and its flock: the
// lock is then the new file's, which the next save must wait for.
TEST(SaveLock, IsTheFilesThatThePathNamesAfterAReplacementWhileItWaited) {
  const testing::ScratchDirectory dir;
  dir.Write("tivro.dat", "old");
  dir.Write("new.dat", "new");
  bool replaced = false;
  InjectBeforeSaveLock([&] {
    if (replaced) return;
    replaced = true;
    ASSERT_EQ(std::rename(dir.File("new.dat").c_str(), dir.File("tivro.dat").c_str()), 0);
  });
  {
    const SaveLock lock(dir.File("tivro.dat"));
    InjectBeforeSaveLock({});
    EXPECT_TRUE(replaced);
    EXPECT_FALSE(LockableByAnother(dir.File("tivro.dat"))) << "the lock is on the replaced file";
  }
  EXPECT_TRUE(LockableByAnother(dir.File("tivro.dat")));
}

// Only names a temporary of the save could have, of exactly its length, go.
TEST(SaveLock, TheCleanUpRemovesItsOwnStaleTemporariesAndNothingElse) {
  const testing::ScratchDirectory dir;
  const struct {
    const char* name;
    bool removed;
  } cases[] = {
      {".tivro.dat.tivroset-save.a1B2c3", true},
      {".tivro.dat.tivroset-save.a1B2c", false},    // five: not mkstemp's
      {".tivro.dat.tivroset-save.a1B2c3d", false},  // seven
      {".tivro.dat.tivroset-save.a1B2c-", false},
      {".other.dat.tivroset-save.a1B2c3", false},
      {"tivro.dat", false},
  };
  for (const auto& c : cases) dir.Write(c.name, "x");
  RemoveStaleTemporaries(dir.Slashed(), "tivro.dat");
  for (const auto& c : cases) {
    EXPECT_EQ(!fs::exists(dir.File(c.name)), c.removed) << c.name;
  }
}

// A bounded read takes exactly up to its limit, whatever the limit is beside
// the size of the buffer it reads through.
TEST(BoundedRead, TakesExactlyUpToItsLimit) {
  const testing::ScratchDirectory dir;
  dir.Write("data", std::string(20000, 'a'));
  for (const std::size_t limit : {1u, 8191u, 8192u, 8193u, 12345u, 16385u, 20000u, 30000u}) {
    const int fd = ::open(dir.File("data").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::string bytes;
    EXPECT_EQ(ReadAtMost(fd, limit, bytes), 0);
    EXPECT_EQ(bytes.size(), std::min<std::size_t>(limit, 20000)) << "limit " << limit;
    ::close(fd);
  }
}

}  // namespace
}  // namespace tivro::os

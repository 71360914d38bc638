#include "os/home_location.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "os/dos_files.h"
#include "os/file_descriptor.h"
#include "os/unique_names.h"

namespace tivro::os {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDataFileName = "tivro.dat";
constexpr std::string_view kSuiteDirectoryName = "tivro";

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

std::string Slashed(std::string directory) {
  if (directory.empty() || directory.back() != '/') directory += '/';
  return directory;
}

// Links every entry of `from` into `into`, by its absolute path, so that the
// home follows the installed files; the data file is the user's and is copied.
void LinkEntries(const std::string& from, const fs::path& into) {
  if (from.empty()) return;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(from, error)) {
    const fs::path name = entry.path().filename();
    if (name == kDataFileName) continue;
    fs::create_symlink(fs::absolute(entry.path()).lexically_normal(), into / name);
  }
}

// A link of the home that points nowhere (the suite was removed, or installed
// again elsewhere) is pointed anew at the installed file of its name; the
// user's own files, and links that still lead somewhere, stay as they are.
void RepairLinks(const fs::path& home, const InstalledSuite& suite) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(home, error)) {
    const fs::path name = entry.path().filename();
    if (name == kDataFileName || !entry.is_symlink(error) || fs::exists(entry.path(), error)) {
      continue;
    }
    for (const std::string& from : {suite.dataDirectory, suite.programDirectory}) {
      const fs::path installed = fs::path(from) / name;
      if (from.empty() || !fs::exists(installed, error)) continue;
      // Made beside it and renamed over it, so the name is never missing.
      const fs::path fresh = entry.path().string() + ".tivro-new";
      fs::remove(fresh, error);
      fs::create_symlink(fs::absolute(installed).lexically_normal(), fresh, error);
      if (!error) fs::rename(fresh, entry.path(), error);
      if (error) fs::remove(fresh, error);
      break;
    }
  }
}

// A first start lays the home out in a directory of this name beside it.
constexpr std::string_view kStagingStem = ".tivro-first-start-";

[[noreturn]] void RaiseFilesystemError(const char* what, const fs::path& path) {
  throw fs::filesystem_error(what, path, std::error_code(errno, std::generic_category()));
}

// The directories above the home that do not exist yet are made for the
// user alone, as the XDG base directory rules ask.
void CreateOwnDirectories(const fs::path& directory) {
  std::error_code error;
  if (directory.empty() || fs::exists(directory, error)) return;
  CreateOwnDirectories(directory.parent_path());
  if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST)
    RaiseFilesystemError("cannot create the directory", directory);
}

// A first start that was killed while it laid the home out left its staging
// directory behind; one that no start in progress holds locked is removed.
void RemoveStaleStaging(const fs::path& parent) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(parent, error)) {
    if (!IsUniqueNameOf(entry.path().filename().string(), kStagingStem)) continue;
    const int fd = ::open(entry.path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) fs::remove_all(entry.path(), error);
    ::close(fd);
  }
}

// The staging directory, made and locked while the start lays it out (a
// clean-up that took it between the two makes another).
int LockedStaging(const fs::path& parent, fs::path& staging) {
  for (;;) {
    std::string pattern = parent / UniqueNamePattern(kStagingStem);
    if (::mkdtemp(pattern.data()) == nullptr)
      RaiseFilesystemError("cannot create a directory beside", parent);
    const int fd = ::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENOENT) continue;  // taken by a clean-up
      // A new one would fail alike (no descriptor left).
      const int error = errno;
      ::rmdir(pattern.c_str());
      errno = error;
      RaiseFilesystemError("cannot open the directory", pattern);
    }
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    const int lockError = errno;
    struct stat status {};
    // Unlocked only on a file system without locks, as a save's temporary file.
    if ((locked || lockError != EWOULDBLOCK) && ::fstat(fd, &status) == 0 && status.st_nlink > 0) {
      staging = pattern;
      return fd;
    }
    ::close(fd);
  }
}

// Lays the home out beside its final place and renames it there; another
// start that got there first wins and its home is taken as it is.
void LayOutPerUserHome(const fs::path& home, const InstalledSuite& suite,
                       const std::string& sample) {
  CreateOwnDirectories(home.parent_path());
  RemoveStaleStaging(home.parent_path());
  fs::path staging;
  const FileDescriptor lock(LockedStaging(home.parent_path(), staging));
  try {
    fs::copy_file(sample, staging / kDataFileName);
    LinkEntries(suite.dataDirectory, staging);
    LinkEntries(suite.programDirectory, staging);
    fs::permissions(staging, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    std::error_code raced;
    fs::rename(staging, home, raced);
    if (raced) fs::remove_all(staging);
  } catch (...) {
    std::error_code ignored;
    fs::remove_all(staging, ignored);
    throw;
  }
}

// What takes the per-user home's place when it is no directory; empty when
// nothing does.
std::string WhatBlocks(const fs::path& home) {
  std::error_code error;
  const fs::file_status own = fs::symlink_status(home, error);
  if (error || own.type() == fs::file_type::not_found) return {};
  if (fs::is_directory(fs::status(home, error))) return {};
  if (fs::is_symlink(own)) {
    const fs::path target = fs::read_symlink(home, error);
    return fs::exists(home, error) ? fmt::format("{} is a link to {}, which is no directory",
                                                 home.string(), target.string())
                                   : fmt::format("{} is a link to {}, which does not exist",
                                                 home.string(), target.string());
  }
  return fmt::format("{} is {}", home.string(),
                     fs::is_regular_file(own) ? "a file" : "no directory");
}

HomeChoice PerUserChoice(const std::string& own, const std::string& directory,
                         const InstalledSuite& suite) {
  HomeChoice choice{HomeKind::kPerUser, directory,
                    fmt::format("the per-user home, as {} holds no data file", own)};
  std::error_code error;
  const fs::path home(directory.substr(0, directory.size() - 1));
  if (const std::string blocker = WhatBlocks(home); !blocker.empty()) {
    choice.why += fmt::format("; it cannot be made, as {}", blocker);
    return choice;
  }
  if (fs::exists(home, error)) {
    RepairLinks(home, suite);
    return choice;
  }
  const std::string sample = suite.dataDirectory.empty()
                                 ? std::string()
                                 : Slashed(suite.dataDirectory) + std::string(kDataFileName);
  if (sample.empty() || !fs::is_regular_file(sample, error)) {
    choice.why += fmt::format("; it was not made, for want of the installed sample {}",
                              sample.empty() ? "data file" : sample);
    return choice;
  }
  try {
    LayOutPerUserHome(home, suite, sample);
  } catch (const fs::filesystem_error& failure) {
    choice.why += fmt::format("; it could not be made: {}", failure.what());
  }
  return choice;
}

}  // namespace

HomeEnvironment ProcessHomeEnvironment() {
  return {Variable("TIVRO_HOME"), Variable("XDG_DATA_HOME"), Variable("HOME")};
}

std::optional<std::string> PerUserHome(const HomeEnvironment& environment) {
  // A relative XDG_DATA_HOME is to be ignored.
  if (environment.xdgDataHome.starts_with('/')) {
    return Slashed(environment.xdgDataHome) + std::string(kSuiteDirectoryName) + "/";
  }
  if (environment.userHome.empty()) return std::nullopt;
  return Slashed(environment.userHome) + ".local/share/" + std::string(kSuiteDirectoryName) + "/";
}

std::optional<std::string> DataFileIn(const std::string& home) {
  return FindFirst(Slashed(home) + std::string(kDataFileName));
}

HomeChoice ChooseHome(const std::string& programDirectory, const InstalledSuite& suite,
                      const HomeEnvironment& environment) {
  const std::string own = Slashed(programDirectory);
  if (DataFileIn(own)) {
    return {HomeKind::kPortable, own, "the program's own directory"};
  }
  if (!environment.tivroHome.empty()) {
    // Made absolute now: the programs the front end starts run elsewhere.
    const std::string named = Slashed(fs::absolute(environment.tivroHome).lexically_normal());
    return {HomeKind::kNamed, named, "the home named by TIVRO_HOME"};
  }
  if (const auto perUser = PerUserHome(environment)) return PerUserChoice(own, *perUser, suite);
  return {HomeKind::kPortable, own,
          "the program's own directory, as neither HOME nor XDG_DATA_HOME is set"};
}

void PutHomeOnSearchPath(const HomeChoice& home) {
  // A ':' would split the home into entries of PATH; such a home is found
  // only by the front end itself, which looks there first.
  if (home.directory.find(':') != std::string::npos) return;
  const std::string path = Variable("PATH");
  std::string directory = home.directory;
  if (directory.size() > 1) directory.pop_back();
  ::setenv("PATH", (path.empty() ? directory : directory + ":" + path).c_str(), 1);
}

}  // namespace tivro::os

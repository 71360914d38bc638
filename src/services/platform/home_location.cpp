#include "services/platform/home_location.h"

#include <fmt/format.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "services/platform/dos_files.h"

namespace tivro::pc {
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

// Lays the home out beside its final place and renames it there; another
// start that got there first wins and its home is taken as it is.
void LayOutPerUserHome(const fs::path& home, const InstalledSuite& suite,
                       const std::string& sample) {
  fs::create_directories(home.parent_path());
  std::string pattern = (home.parent_path() / ".tivro-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw fs::filesystem_error("cannot create a directory beside", home,
                               std::error_code(errno, std::generic_category()));
  }
  const fs::path staging = pattern;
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

HomeChoice PerUserChoice(const std::string& own, const std::string& directory,
                         const InstalledSuite& suite) {
  HomeChoice choice{HomeKind::kPerUser, directory,
                    fmt::format("the per-user home, as {} holds no data file", own)};
  std::error_code error;
  if (fs::exists(directory, error)) return choice;
  const std::string sample = suite.dataDirectory.empty()
                                 ? std::string()
                                 : Slashed(suite.dataDirectory) + std::string(kDataFileName);
  if (sample.empty() || !fs::is_regular_file(sample, error)) {
    choice.why += fmt::format("; it was not made, for want of the installed sample {}",
                              sample.empty() ? "data file" : sample);
    return choice;
  }
  try {
    LayOutPerUserHome(fs::path(directory.substr(0, directory.size() - 1)), suite, sample);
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

}  // namespace tivro::pc

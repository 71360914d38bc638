// Where the front end's files are. A program directory that holds the data
// file is the home, as it always was (a portable copy keeps everything beside
// the program). Otherwise TIVRO_HOME names the home, and without it the home
// is the per-user suite directory, laid out on the first start from the
// installed suite files.
#pragma once

#include <optional>
#include <string>

namespace tivro::os {

// The environment the choice depends on; unset variables are empty.
struct HomeEnvironment {
  std::string tivroHome;    // TIVRO_HOME
  std::string xdgDataHome;  // XDG_DATA_HOME
  std::string userHome;     // HOME
};
HomeEnvironment ProcessHomeEnvironment();

// Where an installed suite keeps its shared files (pictures, help text, the
// sample data file) and its programs (viewer, stand-ins); empty when unknown.
struct InstalledSuite {
  std::string dataDirectory;
  std::string programDirectory;
};

enum class HomeKind { kPortable, kNamed, kPerUser };

struct HomeChoice {
  HomeKind kind = HomeKind::kPortable;
  std::string directory;  // ends with '/'
  std::string why;        // how the directory was chosen, for a message
};

// The directory of the per-user home, ending with '/'; nothing when neither
// an absolute XDG_DATA_HOME nor HOME is set.
std::optional<std::string> PerUserHome(const HomeEnvironment& environment);

// Chooses the home and, for the per-user one, creates it on the first start:
// a copy of the suite's sample data file and links to its other files, made in
// a temporary directory and renamed into place, so an interrupted start leaves
// no half-made home. Nothing is created when the sample is not installed.
HomeChoice ChooseHome(const std::string& programDirectory, const InstalledSuite& suite,
                      const HomeEnvironment& environment);

// The data file's path when the home holds one, as the front end looks it up.
std::optional<std::string> DataFileIn(const std::string& home);

// The home goes first on PATH, so that the programs the front end starts find
// the suite's programs there too; a home with ':' cannot go onto PATH and is
// left off (the command processor looks in the home first all the same).
void PutHomeOnSearchPath(const HomeChoice& home);

}  // namespace tivro::os

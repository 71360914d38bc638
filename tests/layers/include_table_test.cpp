// The layers of src/ as a table: each folder and the folders it may include.
// The libraries of src/CMakeLists.txt link in the same order, so an include
// that this table refuses would also reach a library the folder does not link.
// The programs (apps/) and the benchmarks (bench/) stand on top of them all.
// A project header is checked however it is quoted: <pc/vga.h> as "pc/vga.h".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Folders = std::set<std::string>;

const Folders kOs = {"base", "os"};
const Folders kPc = {"base", "os", "pc"};
const Folders kKit = {"base", "os", "pc", "kit"};
const Folders kSettings = {"base", "os", "pc", "kit", "settings"};
const Folders kScreen = {"base", "os", "pc", "kit", "settings", "screen"};
const Folders kActions = {"base", "os", "pc", "kit", "settings", "screen", "actions"};
const Folders kFrame = {"base", "os", "pc", "kit", "settings", "screen", "actions", "frame"};
const Folders kEverything = {
    "base",          "os",    "pc",      "kit",   "settings",       "screen",
    "actions",       "frame", "console", "pager", "hosts/headless", "hosts/sdl",
    "hosts/terminal"};

// A host or the console sits on the PC and may include its own folder and those named.
Folders OnThePc(std::initializer_list<std::string> own) {
  // Works on a copy, so kPc itself stays as it is. kMayInclude calls this while it is being
  // initialised, which needs kPc to be defined earlier in the same source file.
  Folders folders = kPc;
  folders.insert(own);
  return folders;
}

// The programs and the benchmarks may include every folder of src/ and their own.
Folders OnTop(const std::string& own) {
  Folders folders = kEverything;
  folders.insert(own);
  return folders;
}

// The folders that may include the headers of the operating system and of its libraries.
const Folders kPlatform = {
    "os", "pc", "console", "pager", "hosts/headless", "hosts/sdl", "hosts/terminal"};

// A folder includes its own headers and those of the folders named here.
const std::map<std::string, Folders> kMayInclude = {
    {"base", {"base"}},
    {"tools", {"tools", "base"}},
    {"os", kOs},
    {"pc", kPc},
    {"console", OnThePc({"console"})},
    {"pager", OnThePc({"pager"})},
    {"hosts/headless", OnThePc({"console", "hosts/headless"})},
    {"hosts/sdl", OnThePc({"console", "hosts/sdl"})},
    {"hosts/terminal", OnThePc({"hosts/terminal"})},
    {"kit", kKit},
    {"settings", kSettings},
    {"screen", kScreen},
    {"actions", kActions},
    {"frame", kFrame},
    {"apps", OnTop("apps")},
    {"bench", OnTop("bench")},
};

// The files outside the platform that include a system library themselves:
// the benchmarks' own measuring tools (a bare SDL window to measure the
// program's window against, and the X watch of when a window is mapped).
const std::set<std::string> kOwnSystemHeaders = {"bench/minimal_sdl_window.cpp",
                                                 "bench/window_map_watch.cpp"};

// The headers of libraries every layer may use, with a ".h" of their own.
bool LibraryHeader(const std::string& header) {
  return header.starts_with("fmt/") || header.starts_with("benchmark/");
}

struct Include {
  std::string file;  // relative to the project: src/pc/vga.cpp, apps/tl.cpp
  std::string header;
  bool angled;
};

std::vector<Include> IncludesOf(const fs::path& root, const fs::path& file) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Include> includes;
  std::ifstream in(file);
  std::smatch match;
  for (std::string line; std::getline(in, line);) {
    if (std::regex_search(line, match, kInclude))
      includes.push_back({fs::relative(file, root).string(), match[2], match[1] == "<"});
  }
  return includes;
}

std::string FolderOf(const std::string& relativePath) {
  // "actions/event_loop.h" gives "actions", and a name without a slash gives an empty text.
  return fs::path(relativePath).parent_path().string();
}

// The folder of a file of the project as the table names it: src/ left out.
std::string TableFolderOf(const std::string& file) {
  const std::string folder = FolderOf(file);
  return folder.starts_with("src/") ? folder.substr(4) : folder;
}

// Whether an include in angle brackets names a header of the project.
bool ProjectHeader(const std::string& header) {
  const std::string folder = FolderOf(header);
  return kMayInclude.contains(folder) || kMayInclude.contains(header.substr(0, header.find('/')));
}

// What an include breaks, or nothing.
std::string Refusal(const Include& include) {
  const std::string folder = TableFolderOf(include.file);
  const auto allowed = kMayInclude.find(folder);
  if (allowed == kMayInclude.end()) return "a folder the table does not know";
  const bool platform = kPlatform.contains(folder) || kOwnSystemHeaders.contains(include.file);
  if (include.angled && !ProjectHeader(include.header)) {
    // Standard C++ headers have no ".h".
    const bool osHeader = include.header.ends_with(".h") && !LibraryHeader(include.header);
    return osHeader && !platform ? "a system header outside the platform" : "";
  }
  const std::string target =
      include.header.find('/') == std::string::npos ? folder : FolderOf(include.header);
  return allowed->second.contains(target) ? "" : "a folder above or beside its layer";
}

TEST(IncludeTable, EveryIncludeOfSrcAppsAndBenchKeepsToItsLayer) {
  const fs::path root = TIVRO_SOURCE_DIR;
  std::map<std::string, int> files;
  for (const char* top : {"src", "apps", "bench"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      const std::string extension = entry.path().extension().string();
      if (extension != ".h" && extension != ".cpp") continue;
      ++files[top];
      for (const Include& include : IncludesOf(root, entry.path())) {
        const std::string refusal = Refusal(include);
        EXPECT_EQ(refusal, "") << include.file << " includes " << include.header;
      }
    }
  }
  EXPECT_GT(files["src"], 100) << "the sources were not found under " << root;
  EXPECT_GT(files["apps"], 4);
  EXPECT_GT(files["bench"], 4);
}

TEST(IncludeTable, RefusesWhatRunsUpOrOutOfThePlatform) {
  const struct {
    Include include;
    bool refused;
  } cases[] = {
      {{"src/os/dos_file_io.cpp", "kit/runtime_error.h", false}, true},
      {{"src/pc/vga.cpp", "base/cp437.h", false}, false},
      {{"src/os/screenshot.cpp", "pc/vga.h", false}, true},
      {{"src/pc/machine.cpp", "os/dos_files.h", false}, false},
      {{"src/pc/host.cpp", "hosts/sdl/sdl_host.h", false}, true},
      {{"src/settings/shown_fields.cpp", "screen/field_editor.h", false}, true},
      {{"src/frame/front_end.cpp", "actions/event_loop.h", false}, false},
      {{"src/actions/event_loop.cpp", "frame/leave.h", false}, true},
      {{"src/screen/panel.cpp", "frame/program_state.h", false}, true},
      {{"src/hosts/sdl/sdl_host.cpp", "hosts/terminal/x.h", false}, true},
      {{"src/hosts/sdl/sdl_host.cpp", "SDL.h", true}, false},
      {{"src/kit/mouse.cpp", "unistd.h", true}, true},
      {{"src/settings/settings.cpp", "fmt/format.h", true}, false},
      {{"src/screen/panel.cpp", "panel.h", false}, false},
      {{"src/newfolder/x.cpp", "base/cp437.h", false}, true},
      {{"src/pc/vga.cpp", "kit/mouse.h", true}, true},
      {{"src/screen/panel.cpp", "pc/vga.h", true}, false},
      {{"src/os/png_image.cpp", "png.h", true}, false},
      {{"apps/tivroset.cpp", "hosts/sdl/sdl_host.h", false}, false},
      {{"apps/tivro_dat.cpp", "shell_conventions.h", false}, false},
      {{"apps/tivro_dat.cpp", "unistd.h", true}, true},
      {{"apps/tl.cpp", "bench/x.h", false}, true},
      {{"src/frame/front_end.cpp", "apps/installed_home.h", false}, true},
      {{"bench/video_bench.cpp", "benchmark/benchmark.h", true}, false},
      {{"bench/console_bench.cpp", "SDL2/SDL.h", true}, true},
      {{"bench/minimal_sdl_window.cpp", "SDL2/SDL.h", true}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Refusal(c.include) != "", c.refused) << c.include.file << " -> " << c.include.header;
  }
}

}  // namespace

// The layers of src/ as a table: each folder and the folders it may include.
// The libraries of src/CMakeLists.txt link in the same order, so an include
// that this table refuses would also reach a library the folder does not link.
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

// A host or the console sits on the PC and may include its own folder and those named.
Folders OnThePc(std::initializer_list<std::string> own) {
  Folders folders = kPc;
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
};

struct Include {
  std::string file;  // relative to src/
  std::string header;
  bool system;
};

std::vector<Include> IncludesOf(const fs::path& src, const fs::path& file) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Include> includes;
  std::ifstream in(file);
  std::smatch match;
  for (std::string line; std::getline(in, line);) {
    if (std::regex_search(line, match, kInclude))
      includes.push_back({fs::relative(file, src).string(), match[2], match[1] == "<"});
  }
  return includes;
}

std::string FolderOf(const std::string& relativePath) {
  return fs::path(relativePath).parent_path().string();
}

// What an include breaks, or nothing.
std::string Refusal(const Include& include) {
  const std::string folder = FolderOf(include.file);
  const auto allowed = kMayInclude.find(folder);
  if (allowed == kMayInclude.end()) return "a folder the table does not know";
  const bool platform = kPlatform.contains(folder);
  if (include.system) {
    // Standard C++ headers have no ".h"; fmt is the one library header above the platform.
    const bool osHeader = include.header.ends_with(".h") && !include.header.starts_with("fmt/");
    return osHeader && !platform ? "a system header outside the platform" : "";
  }
  const std::string target =
      include.header.find('/') == std::string::npos ? folder : FolderOf(include.header);
  return allowed->second.contains(target) ? "" : "a folder above or beside its layer";
}

TEST(IncludeTable, EveryIncludeOfSrcKeepsToItsLayer) {
  const fs::path src = fs::path(TIVRO_SOURCE_DIR) / "src";
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".h" && extension != ".cpp") continue;
    ++files;
    for (const Include& include : IncludesOf(src, entry.path())) {
      const std::string refusal = Refusal(include);
      EXPECT_EQ(refusal, "") << include.file << " includes " << include.header;
    }
  }
  EXPECT_GT(files, 100) << "the sources were not found under " << src;
}

TEST(IncludeTable, RefusesWhatRunsUpOrOutOfThePlatform) {
  const struct {
    Include include;
    bool refused;
  } cases[] = {
      {{"os/dos_file_io.cpp", "kit/runtime_error.h", false}, true},
      {{"pc/vga.cpp", "base/cp437.h", false}, false},
      {{"os/screenshot.cpp", "pc/vga.h", false}, true},
      {{"pc/machine.cpp", "os/dos_files.h", false}, false},
      {{"pc/host.cpp", "hosts/sdl/sdl_host.h", false}, true},
      {{"settings/shown_fields.cpp", "screen/field_editor.h", false}, true},
      {{"frame/front_end.cpp", "actions/event_loop.h", false}, false},
      {{"actions/event_loop.cpp", "frame/leave.h", false}, true},
      {{"screen/panel.cpp", "frame/program_state.h", false}, true},
      {{"hosts/sdl/sdl_host.cpp", "hosts/terminal/x.h", false}, true},
      {{"hosts/sdl/sdl_host.cpp", "SDL.h", true}, false},
      {{"kit/mouse.cpp", "unistd.h", true}, true},
      {{"settings/settings.cpp", "fmt/format.h", true}, false},
      {{"screen/panel.cpp", "panel.h", false}, false},
      {{"newfolder/x.cpp", "base/cp437.h", false}, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Refusal(c.include) != "", c.refused) << c.include.file << " -> " << c.include.header;
  }
}

}  // namespace

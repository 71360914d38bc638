// docs/architecture.md has a line for every source file of src/ and apps/,
// under a heading naming its folder, and names no file that is gone.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "support/scratch_directory.h"

namespace tivro {
namespace {

namespace fs = std::filesystem;

// Folder ("src/os/") -> the names its lines begin with (a file's name without
// its extension, so that a header and its .cpp share a line).
using CodeMap = std::map<std::string, std::set<std::string>>;

CodeMap ReadCodeMap(const std::string& text) {
  CodeMap map;
  std::istringstream in(text);
  std::string folder;
  bool inBlock = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("### ") && line.ends_with("/")) {
      folder = line.substr(4);
    } else if (line.starts_with("```")) {
      inBlock = !inBlock;
    } else if (inBlock && !folder.empty() && !line.empty() && line[0] != ' ') {
      map[folder].insert(line.substr(0, line.find(' ')));
    }
  }
  return map;
}

// The same for the files there are.
CodeMap SourceFiles(const fs::path& root) {
  CodeMap files;
  for (const char* top : {"src", "apps"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      const std::string extension = entry.path().extension().string();
      if (extension != ".h" && extension != ".cpp") continue;
      const std::string folder = fs::relative(entry.path().parent_path(), root).string() + "/";
      files[folder].insert(entry.path().stem().string());
    }
  }
  return files;
}

// What one side holds that the other lacks, as "folder/name" lines.
std::string Missing(const CodeMap& from, const CodeMap& in) {
  std::string missing;
  for (const auto& [folder, names] : from) {
    const auto there = in.find(folder);
    for (const std::string& name : names) {
      if (there == in.end() || !there->second.contains(name)) missing += folder + name + "\n";
    }
  }
  return missing;
}

TEST(CodeMap, NamesEverySourceFileAndNoFileThatIsGone) {
  const fs::path root = TIVRO_SOURCE_DIR;
  const CodeMap map = ReadCodeMap(
      testing::ScratchDirectory::ReadFile((root / "docs" / "architecture.md").string()));
  const CodeMap files = SourceFiles(root);
  ASSERT_TRUE(files.contains("src/pc/")) << "the sources were not found under " << root;
  EXPECT_EQ(Missing(files, map), "") << "files without a line in docs/architecture.md";
  EXPECT_EQ(Missing(map, files), "") << "lines of docs/architecture.md naming no file";
}

}  // namespace
}  // namespace tivro

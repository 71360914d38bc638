#include "os/dos_files.h"

#include <dirent.h>
#include <unistd.h>

#include <climits>
#include <vector>

namespace tivro::os {
namespace {

char Folded(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

struct NameParts {
  std::string_view base;
  std::string_view extension;
};

// DOS names have a name part and an extension part; a long name is split at
// its last dot.
NameParts Split(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

// One part as DOS compares it: '*' takes the rest of the part, '?' takes one
// character or, at the end of the part, nothing.
bool PartMatches(std::string_view pattern, std::string_view part) {
  std::size_t at = 0;
  for (const char p : pattern) {
    if (p == '*') return true;
    if (p == '?') {
      if (at < part.size()) ++at;
      continue;
    }
    if (at >= part.size() || Folded(p) != Folded(part[at])) return false;
    ++at;
  }
  return at == part.size();
}

// The names in a directory without "." and "..", in the order it gives them.
std::vector<std::string> ReadEntries(const std::string& directory) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(dir);
  return names;
}

}  // namespace

PathParts SplitPath(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {{}, path};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

std::string ExecutableDirectory() {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "./";
  return std::string(SplitPath({path, static_cast<std::size_t>(length)}).directory);
}

bool DosNameMatches(std::string_view pattern, std::string_view name) {
  const NameParts wanted = Split(pattern);
  const NameParts found = Split(name);
  return PartMatches(wanted.base, found.base) && PartMatches(wanted.extension, found.extension);
}

std::optional<std::string> FindFirst(std::string_view pattern) {
  const PathParts parts = SplitPath(pattern);
  const std::string directory(parts.directory);
  const std::string_view wanted = parts.name;
  if (wanted.empty()) return std::nullopt;

  // The exact spelling wins; among other matches the smallest name, so the
  // choice does not depend on the order of the directory.
  std::optional<std::string> best;
  for (const std::string& name : ReadEntries(directory.empty() ? "." : directory)) {
    if (name == wanted) return directory + name;
    if (DosNameMatches(wanted, name) && (!best || name < *best)) best = name;
  }
  if (!best) return std::nullopt;
  return directory + *best;
}

}  // namespace tivro::os

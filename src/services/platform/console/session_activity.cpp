#include "services/platform/console/session_activity.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tivro::pc {
namespace {

struct ProcessState {
  char state = '?';
  int session = -1;
};

// /proc/PID/stat: "pid (name) state ppid pgrp session ..."; the name may
// hold blanks and parentheses, so the fields are counted after the last ')'.
ProcessState StateOf(const std::filesystem::path& statFile) {
  std::ifstream file(statFile);
  std::string line;
  std::getline(file, line);
  ProcessState process;
  const auto end = line.rfind(')');
  if (end == std::string::npos) return process;
  std::istringstream fields(line.substr(end + 1));
  int parent = 0;
  int group = 0;
  fields >> process.state >> parent >> group >> process.session;
  return process;
}

}  // namespace

bool SessionAtWork(int session) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    const ProcessState process = StateOf(entry.path() / "stat");
    if (process.session == session && (process.state == 'R' || process.state == 'D')) return true;
  }
  return false;
}

}  // namespace tivro::pc

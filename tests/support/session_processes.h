// The processes of a session, or of a program and what it started, that
// still run, read from /proc: what a test of programs ending with the front
// end looks for.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/scratch_directory.h"

namespace tivro::testing {

// Whether the process still runs: a zombie that the system has yet to clear
// away has ended.
inline bool Runs(int pid) {
  const std::string stat = ScratchDirectory::ReadFile("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t end = stat.rfind(')');
  return end != std::string::npos && end + 2 < stat.size() && stat[end + 2] != 'Z';
}

template <typename Predicate>
std::vector<int> RunningWhere(Predicate belongs) {
  std::vector<int> running;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const int pid = std::stoi(name);
    if (belongs(pid) && Runs(pid)) running.push_back(pid);
  }
  return running;
}

inline std::vector<int> RunningInSession(int session) {
  return RunningWhere([session](int pid) { return ::getsid(pid) == session; });
}

// Processes whose environment holds "NAME=value": a program's descendants
// inherit it, also those that left its session.
inline std::vector<int> RunningWithEnvironment(const std::string& assignment) {
  const std::string entry = '\0' + assignment + '\0';
  return RunningWhere([&](int pid) {
    const std::string environment =
        '\0' + ScratchDirectory::ReadFile("/proc/" + std::to_string(pid) + "/environ");
    return environment.find(entry) != std::string::npos;
  });
}

}  // namespace tivro::testing

#include "console/session_activity.h"

#include <sys/syscall.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace tivro::console {
namespace {

namespace fs = std::filesystem;

struct ProcessState {
  char state = '?';
  int session = -1;
};

// /proc/PID/stat: "pid (name) state ppid pgrp session ..."; the name may
// hold blanks and parentheses, so the fields are counted after the last ')'.
ProcessState StateOf(const fs::path& statFile) {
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

// /proc/PID/syscall while blocked: the call's number and its six arguments;
// "running" or nothing when it is not in a call (or may not be seen).
struct BlockedCall {
  long number = -1;
  std::array<std::uint64_t, 6> arguments{};
};

std::optional<BlockedCall> CallOf(const fs::path& syscallFile) {
  std::ifstream file(syscallFile);
  BlockedCall call;
  if (!(file >> call.number)) return std::nullopt;
  for (auto& argument : call.arguments) file >> std::hex >> argument;
  if (!file) return std::nullopt;
  return call;
}

// Timeouts in registers: an int below 0 means none, a null pointer too.
bool NoTimeoutInt(std::uint64_t argument) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(argument)) < 0;
}

bool NoTimeoutPointer(std::uint64_t argument) {
  return argument == 0;
}

bool IsRead(const BlockedCall& call) {
  return call.number == SYS_read || call.number == SYS_readv;
}

bool WaitsForChild(const BlockedCall& call) {
  return call.number == SYS_wait4 || call.number == SYS_waitid;
}

bool IsTerminal(const fs::path& descriptor, const std::string& terminal) {
  std::error_code error;
  return fs::read_symlink(descriptor, error) == terminal;
}

// A shell reading what a command it started writes ($(...), a pipe).
bool IsPipe(const fs::path& descriptor) {
  std::error_code error;
  return fs::read_symlink(descriptor, error).string().starts_with("pipe:");
}

bool HoldsTerminal(const fs::path& process, const std::string& terminal) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(process / "fd", error)) {
    if (IsTerminal(entry.path(), terminal)) return true;
  }
  return false;
}

// A process waiting for a child, or reading a pipe, waits for the others.
enum class Activity { kReadsTerminal, kWaitsForOthers, kBusy };

Activity ActivityOf(const fs::path& process, char state, const std::string& terminal) {
  const auto call = CallOf(process / "syscall");
  if (!call) return state == 'S' ? Activity::kReadsTerminal : Activity::kBusy;
  if (WaitsForChild(*call)) return Activity::kWaitsForOthers;
  if (IsRead(*call)) {
    const fs::path descriptor = process / "fd" / std::to_string(call->arguments[0]);
    if (IsTerminal(descriptor, terminal)) return Activity::kReadsTerminal;
    return IsPipe(descriptor) ? Activity::kWaitsForOthers : Activity::kBusy;
  }
  if (WaitsWithoutEnd(call->number, call->arguments) && HoldsTerminal(process, terminal)) {
    return Activity::kReadsTerminal;
  }
  return Activity::kBusy;
}

bool IsProcessId(const std::string& name) {
  return !name.empty() && name.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

bool WaitsWithoutEnd(long number, const std::array<std::uint64_t, 6>& arguments) {
  switch (number) {
#ifdef SYS_poll
    case SYS_poll:
      return NoTimeoutInt(arguments[2]);
#endif
#ifdef SYS_select
    case SYS_select:
      return NoTimeoutPointer(arguments[4]);
#endif
#ifdef SYS_epoll_wait
    case SYS_epoll_wait:
      return NoTimeoutInt(arguments[3]);
#endif
    case SYS_ppoll:
      return NoTimeoutPointer(arguments[2]);
    case SYS_pselect6:
      return NoTimeoutPointer(arguments[4]);
    case SYS_epoll_pwait:
      return NoTimeoutInt(arguments[3]);
    default:
      return false;
  }
}

bool SessionWaitsForTerminal(int session, const std::string& terminal) {
  bool reads = false;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    if (!IsProcessId(entry.path().filename().string())) continue;
    const ProcessState process = StateOf(entry.path() / "stat");
    if (process.session != session || process.state == 'Z') continue;
    switch (ActivityOf(entry.path(), process.state, terminal)) {
      case Activity::kBusy:
        return false;
      case Activity::kReadsTerminal:
        reads = true;
        break;
      case Activity::kWaitsForOthers:
        break;
    }
  }
  return reads;
}

}  // namespace tivro::console

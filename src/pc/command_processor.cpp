/*
 * Looks a program up, then starts it as a child or puts it in place of this process; a failure of
 * either ends in the same message on the machine's screen. An empty command counts as success
 * without a lookup, except in FindCommand, which looks it up like any other.
 */
#include "pc/command_processor.h"

#include <cstdlib>
#include <utility>

#include "pc/machine.h"

namespace tivro::pc {
namespace {

std::optional<std::string> Lookup(Machine& machine, const std::string& program) {
  const char* pathVariable = std::getenv("PATH");
  return os::FindProgram(program, pathVariable ? pathVariable : "", machine.HomeDirectory());
}

}  // namespace

void ReportNotFound(Machine& machine) {
  machine.Print(std::string(kProgramNotFound) + "\r\n");
}

int ExecuteCommand(Machine& machine, const os::CommandLine& command, RunMode mode) {
  if (mode == RunMode::kComeBack) return StartCommand(machine, command).Wait();
  if (command.program.empty()) return 0;
  // RunInPlace comes back only when the program did not take over, and that case falls through to
  // the report.
  if (const auto path = Lookup(machine, command.program)) os::RunInPlace(*path, command);
  ReportNotFound(machine);
  return os::kNotFoundStatus;
}

std::optional<std::string> FindCommand(Machine& machine, const os::CommandLine& command) {
  if (const auto path = Lookup(machine, command.program)) return path;
  ReportNotFound(machine);
  return std::nullopt;
}

os::ChildProcess StartCommand(Machine& machine, const os::CommandLine& command) {
  if (command.program.empty()) return os::ChildProcess::Finished(0);
  if (const auto path = Lookup(machine, command.program)) {
    // A program that was found but did not start is reported like a missing one.
    if (auto child = os::StartProgram(*path, command)) return std::move(*child);
  }
  ReportNotFound(machine);
  return os::ChildProcess::Finished(os::kNotFoundStatus);
}

}  // namespace tivro::pc

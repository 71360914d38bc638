// The command processor: finds a program (in the front end's home first,
// then along PATH) and runs it with its arguments, reporting a missing one on
// the screen as DOS does. Finding and starting are the operating system's
// (os/child_process.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "os/child_process.h"
#include "os/command_line.h"

namespace tivro::pc {

class Machine;
enum class RunMode;

inline constexpr std::string_view kProgramNotFound = "Befehl oder Dateiname nicht gefunden";

// Puts kProgramNotFound on the screen (and so on standard error).
void ReportNotFound(Machine& machine);

// What a host does to really run a command: look it up, report a missing
// program on the screen (and so on standard error), run it. In place, the
// process is replaced; the result is then only ever the not-found status.
int ExecuteCommand(Machine& machine, const os::CommandLine& command, RunMode mode);
// The same for a command that comes back, without waiting for it: a missing
// program is reported at once and gives a process already finished with the
// not-found status, an empty command one finished with 0.
os::ChildProcess StartCommand(Machine& machine, const os::CommandLine& command);
// Where the command's program is; a missing one is reported on the screen.
std::optional<std::string> FindCommand(Machine& machine, const os::CommandLine& command);

}  // namespace tivro::pc

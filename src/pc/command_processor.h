// The command processor: finds a program (in the front end's home first,
// then along PATH) and runs it with its arguments. No shell is
// involved, so ; | $( ) and the like in a command line are plain characters.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tivro::os {
class RunningProgram;
}  // namespace tivro::os

namespace tivro::pc {

class Machine;
enum class RunMode;

// A command line taken apart: the first word names the program, the rest is
// split at blanks (Cp437Words). Words are in the system's form, converted
// from code page 437 (Cp437ToSystemText), so paths and tails that came from
// the system arrive byte for byte as they were.
struct CommandLine {
  std::string program;
  std::vector<std::string> arguments;
  std::string text;  // the whole line in readable UTF-8, for logs and messages
};

CommandLine ParseCommandLine(std::string_view cp437Line);

// The argument vector for exec: the program's name as given, then the
// arguments, then the null pointer; it points into the command.
std::vector<char*> ArgumentVector(const CommandLine& command);

// The path of the program: the name itself when it holds a '/', else the first
// of the home (when given) and the absolute directories of PATH that has it as
// an executable file. Where DOS looked in the current directory first, this
// never does, unless it is the home: a program of the name that someone left
// in whatever directory the user started from is never run in the home's place.
std::optional<std::string> FindProgram(const std::string& name, const std::string& pathVariable,
                                       const std::string& home = {});

// A program that runs beside the front end. It is waited for at the latest
// when the object goes, so that no finished process is left unreaped, and it
// ends with the front end (running_programs.h) until then.
class ChildProcess {
 public:
  // Stands for a command that was over before it began (nothing to run, not found).
  static ChildProcess Finished(int exitCode);
  // A program started elsewhere (leading a session on a terminal of its own),
  // to be waited for here.
  static ChildProcess Running(int pid) { return ChildProcess(pid, true); }

  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ChildProcess& operator=(ChildProcess&&) = delete;
  ~ChildProcess();

  // The exit code once the program has ended (128 + signal when killed);
  // nothing while it still runs. Never waits.
  std::optional<int> PollExit();
  // Waits for the end and gives the exit code.
  int Wait();

 private:
  friend std::optional<ChildProcess> StartProgram(const std::string&, const CommandLine&);
  ChildProcess(int pid, bool ownSession);
  std::optional<int> Reap(bool wait);

  int pid_ = -1;  // -1 once reaped
  std::optional<int> exitCode_;
  std::unique_ptr<os::RunningProgram> running_;
};

// Starts the program with the terminal as its standard streams and returns at
// once; nothing when it cannot be executed. A lack of processes or memory is a
// run-time error.
std::optional<ChildProcess> StartProgram(const std::string& path, const CommandLine& command);

// Runs the program and waits for it: its exit code (128 + signal when killed).
int RunAndWait(const std::string& path, const CommandLine& command);

// Replaces this process by the program. Returns only when exec failed.
void RunInPlace(const std::string& path, const CommandLine& command);

inline constexpr std::string_view kProgramNotFound = "Befehl oder Dateiname nicht gefunden";
inline constexpr int kNotFoundStatus = 127;

// Puts kProgramNotFound on the screen (and so on standard error).
void ReportNotFound(Machine& machine);

// What a host does to really run a command: look it up, report a missing
// program on the screen (and so on standard error), run it. In place, the
// process is replaced; the result is then only ever the not-found status.
int ExecuteCommand(Machine& machine, const CommandLine& command, RunMode mode);
// The same for a command that comes back, without waiting for it: a missing
// program is reported at once and gives a process already finished with the
// not-found status, an empty command one finished with 0.
ChildProcess StartCommand(Machine& machine, const CommandLine& command);
// Where the command's program is; a missing one is reported on the screen.
std::optional<std::string> FindCommand(Machine& machine, const CommandLine& command);

}  // namespace tivro::pc

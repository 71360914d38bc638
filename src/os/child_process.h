// Finding a program and starting it beside the front end, or in its place:
// along PATH (and a home), never in the current directory, and without a
// shell, as the command processor runs its commands; or running a tool of the
// system (mtools) with what it prints captured.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "os/command_line.h"

namespace tivro::os {

class RunningProgram;

// The status of a command whose program was not found, as a shell gives it.
inline constexpr int kNotFoundStatus = 127;

// The path of the program: the name itself when it holds a '/', else the first
// of the home (when given) and the absolute directories of PATH that has it as
// an executable file. Where DOS looked in the current directory first, this
// never does, unless it is the home: a program of the name that someone left
// in whatever directory the user started from is never run in the home's place.
std::optional<std::string> FindProgram(const std::string& name, const std::string& pathVariable,
                                       const std::string& home = {});

// What a program printed on its two streams, each kept up to a bound, and how
// it ended.
struct CapturedRun {
  int exitCode = 0;        // 128 + the signal that ended it
  std::string output;      // standard output, at most the bound asked for
  bool outputCut = false;  // it printed more than that, and was ended
  std::string errors;      // standard error, its first kKeptErrors bytes
};
inline constexpr std::size_t kKeptErrors = 4096;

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
  friend CapturedRun RunCapturing(const std::vector<std::string>&, const std::vector<std::string>&,
                                  std::size_t);
  ChildProcess(int pid, bool ownSession);
  std::optional<int> Reap(bool wait);

  int pid_ = -1;  // -1 once reaped
  std::optional<int> exitCode_;
  std::unique_ptr<RunningProgram> running_;
};

// Starts the program with the terminal as its standard streams and returns at
// once; nothing when it cannot be executed. A lack of processes or memory is a
// run-time error.
std::optional<ChildProcess> StartProgram(const std::string& path, const CommandLine& command);

// Runs the program and waits for it: its exit code (128 + signal when killed).
int RunAndWait(const std::string& path, const CommandLine& command);

// Runs `arguments` as they are, the program first (found along PATH as
// FindProgram finds it), with standard input from nothing and `environment`
// ("NAME=VALUE") ahead of the front end's own, and waits for it, reading both
// streams as it goes; it ends with the front end as a started program does.
// Output past `outputLimit` is not wanted: the program is killed, not
// drained. A program not found or that cannot start is File not found (53),
// naming it.
CapturedRun RunCapturing(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment, std::size_t outputLimit);

// Replaces this process by the program. Returns only when exec failed.
void RunInPlace(const std::string& path, const CommandLine& command);

}  // namespace tivro::os

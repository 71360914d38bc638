// A headless run of the front end on a host that can do what no script step
// can: close the window once the script is used up, step in at the first
// timed wait (to fail it, for instance, as an exhausted memory would), fail
// every command as one that cannot be started, act once a command has run
// (to type while the help viewer is up, say) and once the first error is
// raised (to take its cause away).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "base/runtime_error.h"
#include "frame/front_end.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/script.h"
#include "pc/current_machine.h"
#include "support/front_end_run.h"

namespace tivro::testing {

class HookedHost : public headless::HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;

  void KeyboardIdle(pc::Machine& machine) override {
    try {
      HeadlessHost::KeyboardIdle(machine);
    } catch (const headless::Stop& stop) {
      // A front end that ignored the closed window would wait here for ever.
      if (!closeAtScriptEnd || stop.reason != headless::StopReason::kScriptEnd ||
          ++readsAfterClose_ > 100)
        throw;
      machine.RequestLeave();
    }
  }

  void WaitTicks(pc::Machine& machine, std::uint32_t ticks) override {
    if (atFirstWait) std::exchange(atFirstWait, nullptr)();
    HeadlessHost::WaitTicks(machine, ticks);
  }

  void ErrorRaised(int number) override {
    HeadlessHost::ErrorRaised(number);
    if (atFirstError) std::exchange(atFirstError, nullptr)();
  }

  int Run(pc::Machine& machine, const os::CommandLine& command, pc::RunMode mode) override {
    if (commandsFailWith) {
      // A front end that keeps trying would do so for ever, without virtual time passing.
      if (++failedCommands_ > 100)
        throw headless::Stop{headless::StopReason::kError, "commands tried again and again"};
      RaiseError(*commandsFailWith, "cannot start " + command.text);
    }
    const int status = HeadlessHost::Run(machine, command, mode);
    if (afterCommand) afterCommand(machine);
    return status;
  }

  bool closeAtScriptEnd = false;
  std::function<void()> atFirstWait;
  std::function<void()> atFirstError;
  std::optional<int> commandsFailWith;  // the error number of every command
  std::function<void(pc::Machine&)> afterCommand;

 private:
  int readsAfterClose_ = 0;
  int failedCommands_ = 0;
};

// The home, options and event log of `run`, on a HookedHost.
class HookedRun {
 public:
  static constexpr int kStopped = -1;

  HookedRun(FrontEndRun& run, std::string_view script)
      : host(headless::ParseScript(script), run.Options()), machine(host, host.Setup()) {}

  // The front end's exit status, or kStopped when the host stopped it.
  int Run() {
    int status = kStopped;
    try {
      const pc::AttachedPc attached(machine);
      status = FrontEndMain();
    } catch (const headless::Stop&) {
    }
    host.FlushLog();
    return status;
  }

  HookedHost host;
  pc::Machine machine;
};

}  // namespace tivro::testing

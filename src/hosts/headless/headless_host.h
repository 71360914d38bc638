// The headless backend: a virtual clock, input from a script, an event log in
// JSON Lines and screenshots as indexed PNG files. Nothing sleeps: every
// keyboard read that finds nothing lets 1 ms pass, a wait its length. A tone
// takes no time, as on the real speaker, which sounds while the program goes on.
//
// Commands really run (executeCommands) run on the console. Keys, mouse and
// wheel steps go where the screen is: to the front end, or while a program
// runs to the program alone (the mouse as xterm reports where it asked for
// them), so that the front end sees nothing of them. The front end's mouse
// driver has no wheel. The steps after
// the one that started a program go to it: each when the program waits for
// input, that is when for kQuietMs it has written nothing and each of its
// processes is blocked reading the terminal or waits for a child that does
// (console/session_activity.h); a program that sleeps does not wait. Each
// such moment lets kQuietMs of virtual time pass, so the times in the log do
// not depend on the machine's speed. The time a program spends on its way,
// working or asleep, counts, as real time, only towards the time limit.
#pragma once

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "console/key_owner.h"
#include "hosts/headless/event_lines.h"
#include "hosts/headless/script.h"
#include "hosts/headless/stop.h"
#include "pc/bios_clock.h"
#include "pc/host.h"
#include "pc/machine_events.h"
#include "pc/machine_setup.h"

namespace tivro::headless {

inline constexpr int kQuietMs = 50;
// How long a program hung up at the time limit may take to end before it is killed.
inline constexpr std::chrono::milliseconds kTimeLimitGrace{20};

struct Options {
  // The home, the command tail and the mouse; where its events go is the
  // host's to say (Setup).
  pc::MachineSetup machine;
  std::string logPath;  // the event log; empty: logStream, if any
  std::ostream* logStream = nullptr;
  std::string screenshotDirectory;      // where relative shot names go; empty: as given
  bool executeCommands = false;         // otherwise commands are only recorded
  std::uint64_t timeLimitMs = 600'000;  // virtual time; 0: none
  bool displayAvailable = true;
  bool quiet = false;  // no echo of printed messages on standard error, even with TIVRO_DEBUG=1
  // Called with the machine and the virtual time wherever the screen may
  // have changed since the last call: before the time moves on, so that a
  // look of the screen is seen at the time it came (the recordings).
  std::vector<std::function<void(pc::Machine&, std::uint64_t)>> screenWatchers;
};

// The host and, when there is a log, what the machine reports to it.
class HeadlessHost : public pc::Host, public EventLines {
 public:
  HeadlessHost(std::vector<Step> script, const Options& options);

  // Where a machine on this host reports its events: the log, if there is one.
  pc::MachineEvents* Events() { return log_ != nullptr ? this : nullptr; }
  // The machine's setup from the options, reporting to Events().
  pc::MachineSetup Setup() {
    pc::MachineSetup setup = options_.machine;
    setup.events = Events();
    return setup;
  }

  void PumpInput(pc::Machine&) override {}
  void KeyboardIdle(pc::Machine& machine) override;
  std::uint32_t Ticks() override { return pc::TicksAfter(now_); }
  void WaitTicks(pc::Machine& machine, std::uint32_t ticks) override;
  void StartTone(int, int) override {}
  bool DisplayAvailable() override { return options_.displayAvailable; }
  int Run(pc::Machine& machine, const os::CommandLine& command, pc::RunMode mode) override;
  void Printed(std::string_view cp437) override;

  // The event log (the machine's events: EventLines).
  // A program on the console has ended, with its exit code.
  void ProgramEnded(std::string_view text, int code);
  // The last event: why the runner stopped the front end.
  void Stopped(const Stop& stop);

  std::uint64_t Milliseconds() const { return now_; }
  void FlushLog();

 private:
  void Emit(const EventLine& line) override;
  void ShowWatchers(pc::Machine& machine);
  void CheckTimeLimit() const;
  void EndAtTimeLimit(console::Console& program) const;
  void Apply(pc::Machine& machine, const Step& step);
  void ApplyToFrontEnd(pc::Machine& machine, const Step& step);
  void ApplyToProgram(console::Console& program, const Step& step);
  static void PressButton(pc::MouseDriver& mouse, pc::MouseButtonBit button, bool down);
  void TakeScreenshot(pc::Vga& video, const std::string& file) const;
  int RunOnConsole(pc::Machine& machine, const os::CommandLine& command);
  void ProgramWaits(pc::Machine& machine, console::Console& program);

  std::vector<Step> script_;
  std::size_t next_ = 0;
  Options options_;
  std::ofstream logFile_;
  std::ostream* log_ = nullptr;

  std::uint64_t now_ = 0;
  std::uint64_t resumeAt_ = 0;  // a wait step holds the next step back until then
  pc::IdleReads idleReads_;
  console::KeyOwner keys_;
  int pointerX_ = 0;  // where the pointer is over the program's screen
  int pointerY_ = 0;
  std::chrono::steady_clock::duration worked_{};  // real time programs spent on their way
};

}  // namespace tivro::headless

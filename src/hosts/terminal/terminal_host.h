// The terminal backend: the emulated PC's screen in the terminal the program
// was started from, for machines reached without a window (over SSH). Keys
// and SGR mouse reports come from the terminal; the speaker stays silent;
// programs run in the same terminal. The terminal's own pointer is the
// pointer: the DOS arrow is not drawn.
//
//   pc::TerminalHost host;
//   pc::Machine machine(host);
//   ... the front end runs on `machine` ...
//
// TIVRO_TERMINAL=cells, =pixels or =text (for a screen reader) in the
// environment overrides the way of showing the screen that the terminal's
// capabilities choose.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hosts/terminal/terminal_capabilities.h"
#include "hosts/terminal/terminal_input.h"
#include "hosts/terminal/terminal_screen.h"
#include "hosts/terminal/terminal_session.h"
#include "os/no_display_cause.h"
#include "pc/held_input.h"
#include "pc/mouse_driver.h"
#include "pc/real_time_host.h"

namespace tivro::terminal {

class TerminalHost : public pc::RealTimeHost {
 public:
  explicit TerminalHost(std::string title = "tivroset");
  ~TerminalHost() override;

  void PumpInput(pc::Machine& machine) override;
  // A DOS tone is no terminal bell, but for a screen reader's user the bell
  // is how an action is heard.
  void StartTone(int hertz, int ticks) override;
  bool DisplayAvailable() override;
  int Run(pc::Machine& machine, const os::CommandLine& command, pc::RunMode mode) override;
  void Printed(std::string_view cp437) override;

 private:
  void ReadEnvironment();
  void Start();
  void End();
  void TakeLateAnswers();
  void WriteMessages();
  // Waits up to `milliseconds` for input and takes in what came.
  void Await(pc::Machine& machine, int milliseconds);
  void Hold(const TerminalEvent& event);
  // Hands held input to the machine as far as it has room for it.
  void Feed(pc::Machine& machine);
  pc::MouseAction ActionFor(const MouseReport& report) const;
  void Present(pc::Machine& machine);
  TerminalSize Size() const;
  std::uint64_t Milliseconds() const override;
  void Tend(pc::Machine& machine) override;
  void RestUntilInput(pc::Machine& machine) override;
  void RestAtMost(pc::Machine& machine, std::uint64_t milliseconds) override;

  std::string title_;  // names the program in its messages
  bool environmentRead_ = false;
  os::NoDisplayCause cause_;
  std::chrono::steady_clock::time_point start_;
  TerminalCapabilities capabilities_;
  TerminalSession session_;
  std::unique_ptr<TerminalInput> input_;
  std::unique_ptr<TerminalScreen> screen_;
  std::vector<TerminalEvent> early_;  // input that came with the answers to the queries
  pc::HeldInput held_;                // keys and clicks the machine has no room for yet
  std::string messages_;              // shown again on the terminal when the screen goes
  std::string fallbackNote_;          // why the screen is not shown as asked, for standard error
  int rounds_ = 0;  // rounds of queries sent, each ended by the primary device attributes
  bool started_ = false;
  int refusals_ = 0;  // refused keys rung for
};

}  // namespace tivro::terminal

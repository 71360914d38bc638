// The windowed backend: the emulated PC's screen in an SDL window, its keyboard,
// mouse and speaker from the real ones, its clock from SDL's. The window and
// what it shows, the input and the speaker are parts of their own; the host
// joins them, keeps the time and runs programs.
//
//   pc::SdlHost host;
//   pc::Machine machine(host);
//   ... the front end runs on `machine` ...
//
// The window opens when the front end asks whether a VGA display is there, or
// when the graphics mode is first shown; nothing opens for a front end that
// only prints text.
//
// Once the window is open, the programs the front end starts run on the
// emulated PC's console: the window shows the text screen with its blinking
// cursor, and its keys go to the program as a terminal sends them. Closing
// the window hangs the program up (and kills it after a grace time) and asks
// the front end to leave. A program run in place keeps the window until it
// ends. Without a window, and after it was closed, programs use the terminal.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/key_owner.h"
#include "hosts/sdl/sdl_audio.h"
#include "hosts/sdl/sdl_input.h"
#include "hosts/sdl/sdl_window.h"
#include "os/no_display_cause.h"
#include "pc/real_time_host.h"

namespace tivro::sdl {

class SdlHost : public pc::RealTimeHost {
 public:
  // `videoDriver` names SDL's video driver ("offscreen" draws into memory, for
  // checks without a display); empty leaves the choice to SDL.
  explicit SdlHost(std::string title = "tivroset", const std::string& videoDriver = {});
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;
  ~SdlHost() override;

  // Opens the window now rather than on first need; false when there is no
  // display to open it on. Tried once.
  bool OpenWindow() { return window_.Open(); }
  // The terminal is used instead of a window that did not open: standard
  // error says why, where a display was named.
  void UseTerminalInstead() { window_.SayWhyNotOpen(true); }
  // The window's icon, size x size pixels.
  void SetWindowIcon(int size, std::vector<os::Rgba> pixels) {
    window_.SetIcon(size, std::move(pixels));
  }

  // For measuring the window: called after every present, and for every
  // key, text or button event.
  void SetPresentHook(PresentHook hook) { window_.SetPresentHook(std::move(hook)); }
  void SetInputHook(InputHook hook) { input_.SetInputHook(std::move(hook)); }

  void PumpInput(pc::Machine& machine) override;
  void StartTone(int hertz, int ticks) override { speaker_.Play(hertz, ticks); }
  bool DisplayAvailable() override;
  int Run(pc::Machine& machine, const os::CommandLine& command, pc::RunMode mode) override;
  void Printed(std::string_view cp437) override;
  void PointerPlaced(pc::Machine& machine) override;

 private:
  std::uint64_t Milliseconds() const override;
  void Tend(pc::Machine& machine) override;
  void RestUntilInput(pc::Machine& machine) override;
  void RestAtMost(pc::Machine& machine, std::uint64_t milliseconds) override;
  std::optional<std::uint64_t> MillisecondsToNextTimer(pc::Machine& machine) const;
  void Rest(std::optional<std::uint64_t> milliseconds);
  int RunOnConsole(pc::Machine& machine, const os::CommandLine& command);

  void WriteToTerminal(std::FILE* stream, std::string_view utf8);
  void EndTerminalLines();

  SdlSpeaker speaker_;
  SdlWindow window_;
  SdlInput input_{window_};
  console::KeyOwner keys_;
  std::uint64_t startMs_ = 0;
  std::optional<bool> displayAvailable_;

  // Printed since the last program, for standard error when the window closes.
  std::string heldMessages_;
  os::NoDisplayCause cause_;
  // Whether the last text written to stdout and stderr ended its line.
  bool stdoutLineOpen_ = false;
  bool stderrLineOpen_ = false;
};

}  // namespace tivro::sdl

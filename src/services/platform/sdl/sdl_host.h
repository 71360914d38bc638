// The windowed backend: the emulated PC's screen in an SDL window, its keyboard,
// mouse and speaker from the real ones, its clock from SDL's.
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
//
// Two aids for measuring the window, off unless the environment sets them to 1:
//   TIVRO_LOG_PRESENTS            writes "tivroset: input T", "tivroset: present T"
//                                 and, once, "tivroset: first-frame T" to standard
//                                 error for every key, text or button event and
//                                 every present; T is the wall-clock time in
//                                 microseconds since 1970, so that a script can
//                                 set it against the input it sent.
//   TIVRO_EXIT_AFTER_FIRST_FRAME  leaves, as closing the window does, right after
//                                 the first complete frame: the graphics screen
//                                 drawn and shown in its colours.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/platform/host.h"
#include "services/platform/mouse_driver.h"
#include "services/platform/sdl/sdl_audio.h"
#include "services/platform/sdl/sdl_frame.h"
#include "services/platform/sdl/sdl_viewport.h"
#include "services/platform/vga.h"

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

namespace tivro::pc {

class Console;

class SdlHost : public Host {
 public:
  // `videoDriver` names SDL's video driver ("offscreen" draws into memory, for
  // checks without a display); empty leaves the choice to SDL.
  explicit SdlHost(std::string title = "tivroset", const std::string& videoDriver = {});
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;
  ~SdlHost() override;

  // Opens the window now rather than on first need; false when there is no
  // display to open it on. Tried once.
  bool OpenWindow();

  void PumpInput(Machine& machine) override;
  void KeyboardIdle(Machine& machine) override;
  std::uint32_t Ticks() override;
  void WaitTicks(Machine& machine, std::uint32_t ticks) override;
  void StartTone(int hertz, int ticks) override;
  bool DisplayAvailable() override;
  int Run(Machine& machine, const CommandLine& command, RunMode mode) override;
  void Printed(std::string_view cp437) override;
  void MouseCalled(Machine& machine, int function) override;
  bool Recording() const override { return false; }  // the window keeps no event log

 private:
  // What the window shows, to present again only when it changes.
  struct Shown {
    std::uint64_t generation = 0;
    bool pointer = false;
    int pointerX = 0;
    int pointerY = 0;
    bool cursorLit = false;
    bool operator==(const Shown&) const = default;
  };
  // What the window's pixels hold, so that only changes are drawn.
  struct OnScreen {
    std::vector<std::uint8_t> indices;  // with the pointer
    int width = 0;
    int height = 0;
    std::array<std::array<std::uint8_t, 3>, 16> palette{};
    const SDL_Surface* surface = nullptr;
    int surfaceWidth = 0;
    int surfaceHeight = 0;
  };

  void CloseWindow();
  void HandleEvent(Machine& machine, const SDL_Event& event);
  bool HandleWindowLevelEvent(Machine& machine, const SDL_Event& event);
  void HandleEventWhileAway(const SDL_Event& event);
  void PumpWhileAway(Machine& machine);
  int RunOnConsole(Machine& machine, const CommandLine& command);
  void WaitOnConsole(Machine& machine);
  void HandleKeyDown(Machine& machine, const SDL_Event& event);
  void HandleText(Machine& machine, const char* utf8);
  void HandleWindowEvent(Machine& machine, const SDL_Event& event);
  void MovePointer(Machine& machine, int windowX, int windowY);
  void SetButton(Machine& machine, MouseButtonBit button, bool down);
  void ReleaseButtons(Machine& machine);
  void ToggleFullScreen();
  void DrawAllAgain();

  void PresentIfDue(Machine& machine);
  void Present(Machine& machine);
  Shown WhatToShow(Machine& machine) const;
  bool DrawFrame(SDL_Surface* surface);
  std::pair<SDL_Surface*, bool> DrawingSurface(SDL_Surface* surface);
  std::array<std::uint32_t, 16> ColoursIn(const SDL_Surface* surface) const;
  bool ShowsCompleteFrame(Machine& machine) const;
  void NotePresent(Machine& machine);
  void LogMoment(std::string_view what);
  Viewport CurrentViewport() const;
  double OutputPerWindowPixel() const;
  std::uint64_t MillisecondsToPresent() const;

  void WriteToTerminal(std::FILE* stream, std::string_view utf8);
  void EndTerminalLines();

  std::string title_;
  SdlSpeaker speaker_;
  std::uint64_t startMs_ = 0;

  SDL_Window* window_ = nullptr;
  SDL_Surface* shadow_ = nullptr;  // for window pixels that are not 32 bits wide
  bool windowTried_ = false;
  bool windowEverOpened_ = false;
  std::optional<bool> displayAvailable_;

  ScreenImage picture_;              // the last rendered screen, without the pointer
  std::vector<std::uint8_t> frame_;  // the picture with the pointer on it
  std::optional<OnScreen> onScreen_;
  std::optional<ScaledPicture> scaled_;
  std::optional<Shown> shown_;
  std::uint64_t lastPresentMs_ = 0;
  bool dropNextText_ = false;
  Console* console_ = nullptr;  // the program that takes the keys while it runs
  std::uint64_t lastEventMs_ = 0;
  bool eventSinceIdle_ = false;
  int idlesSinceEvent_ = 0;
  // Buttons pressed since the front end last read the status, and releases
  // kept back until it has.
  int unseenPresses_ = 0;
  int heldReleases_ = 0;

  // The measuring aids.
  bool logMoments_ = false;
  bool exitAfterFirstFrame_ = false;
  bool firstFrameShown_ = false;

  // Whether the last text written to stdout and stderr ended its line.
  bool stdoutLineOpen_ = false;
  bool stderrLineOpen_ = false;
};

}  // namespace tivro::pc

// The window's input for the emulated PC: keys and typed text into the
// keyboard buffer, the pointer and buttons into the mouse driver, held back
// in their order while the buffer is full, and the
// window's own events (close, resize, focus) handled alike whether or not
// the front end takes input.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "pc/held_input.h"

union SDL_Event;

namespace tivro::console {
class Console;
}  // namespace tivro::console

namespace tivro::pc {
class Machine;
class MouseDriver;
}  // namespace tivro::pc

namespace tivro::sdl {

class SdlWindow;
struct KeyPress;

// Called for every key, text or button event, before it is handled.
using InputHook = std::function<void()>;

class SdlInput {
 public:
  explicit SdlInput(SdlWindow& window) : window_(window) {}

  // Handles every pending event; true when there was one.
  bool Pump(pc::Machine& machine);
  // Hands held input to the machine as the buffer empties; true when any went in.
  bool FeedHeld(pc::Machine& machine) { return held_.Feed(machine); }
  // While a program runs on the console, keys, typed text and the wheel go
  // to it as a terminal sends them; buttons and pointer moves are meant for
  // nobody. Alt+Enter stays the window's.
  void PumpWhileAway(pc::Machine& machine, console::Console& console);
  // The program has ended: a button held when it started was released where
  // nobody saw it.
  void Back(pc::MouseDriver& mouse);

  // When the last event came, in SDL's milliseconds.
  std::uint64_t LastEventMs() const { return lastEventMs_; }

  void SetInputHook(InputHook hook) { inputHook_ = std::move(hook); }

 private:
  void Handle(pc::Machine& machine, const SDL_Event& event);
  bool HandleWindowLevel(pc::Machine& machine, const SDL_Event& event);
  void HandleWindowEvent(pc::Machine& machine, const SDL_Event& event);
  bool ToggledFullScreen(const KeyPress& press, bool repeat);
  void HandleKeyDown(const SDL_Event& event);
  void HandleAway(console::Console& console, const SDL_Event& event);
  void HandleText(const char* utf8);
  void HandleButton(const SDL_Event& event);
  std::optional<pc::PixelPoint> ScreenPointAt(int windowX, int windowY) const;

  SdlWindow& window_;
  pc::HeldInput held_;
  bool dropNextText_ = false;
  std::uint64_t lastEventMs_ = 0;
  InputHook inputHook_;
};

}  // namespace tivro::sdl

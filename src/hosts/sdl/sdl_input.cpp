/*
 * Takes SDL's pending events and passes them on in one of two ways. While the front end runs,
 * keys, text and mouse actions go through held_, which Pump feeds to the machine; while a console
 * program runs, PumpWhileAway sends keys, text and wheel turns straight to it. Both ways let
 * HandleWindowLevel take closing and redrawing first. They share dropNextText_, which a mapped key
 * sets so that the text event following it is not taken as a second key; Back clears it when the
 * program has ended.
 */
#include "hosts/sdl/sdl_input.h"

#include <SDL2/SDL.h>

#include <utility>

#include "base/cp437.h"
#include "console/console.h"
#include "hosts/sdl/sdl_keymap.h"
#include "hosts/sdl/sdl_terminal_keys.h"
#include "hosts/sdl/sdl_window.h"
#include "pc/machine.h"

namespace tivro::sdl {
namespace {

KeyModifiers ModifiersFrom(std::uint16_t state) {
  KeyModifiers modifiers;
  modifiers.altGr = (state & (KMOD_RALT | KMOD_MODE)) != 0;
  modifiers.alt = (state & KMOD_LALT) != 0;
  // Some systems report AltGr as Ctrl with the right Alt; dropping Ctrl here keeps such a press
  // from losing its text in ModifiersSuppressText.
  modifiers.ctrl = (state & KMOD_CTRL) != 0 && !modifiers.altGr;
  modifiers.shift = (state & KMOD_SHIFT) != 0;
  modifiers.numLock = (state & KMOD_NUM) != 0;
  return modifiers;
}

KeyPress PressFrom(const SDL_Keysym& keysym) {
  KeyPress press;
  press.scancode = keysym.scancode;
  // Keycodes of keys that print are their Unicode character.
  if (keysym.sym > 0 && (keysym.sym & SDLK_SCANCODE_MASK) == 0) {
    // Other keys carry SDLK_SCANCODE_MASK in the keycode and leave this at 0. On a German layout
    // the key at the US Y position gives 'z'.
    press.layoutCharacter = static_cast<char32_t>(keysym.sym);
  }
  press.modifiers = ModifiersFrom(keysym.mod);
  return press;
}

// Alt and Ctrl combinations are keys of their own, never typed text.
bool ModifiersSuppressText(std::uint16_t state) {
  const KeyModifiers modifiers = ModifiersFrom(state);
  return modifiers.alt || modifiers.ctrl;
}

bool IsUserInput(const SDL_Event& event) {
  return event.type == SDL_KEYDOWN || event.type == SDL_TEXTINPUT ||
         event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP;
}

}  // namespace

// Input only: the front end calls this in the middle of its drawing too, and a
// half-drawn screen is not worth showing. What it drew is shown when it waits.
bool SdlInput::Pump(pc::Machine& machine) {
  bool any = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    lastEventMs_ = SDL_GetTicks64();
    any = true;
    Handle(machine, event);
  }
  // Fed even when no event came, since the buffer may have emptied since the last call; the return
  // value counts events only.
  held_.Feed(machine);
  return any;
}

void SdlInput::Handle(pc::Machine& machine, const SDL_Event& event) {
  // Text that a mapped key produces as well is dropped: it arrives right after its key.
  const bool dropText = dropNextText_;
  // Cleared before anything else looks at the event, so a key's mark lasts for one event, whatever
  // its type.
  dropNextText_ = false;
  if (HandleWindowLevel(machine, event)) return;
  if (inputHook_ && IsUserInput(event)) inputHook_();
  switch (event.type) {
    case SDL_KEYDOWN:
      HandleKeyDown(event);
      break;
    case SDL_TEXTINPUT:
      if (!dropText && !ModifiersSuppressText(SDL_GetModState())) {
        HandleText(event.text.text);
      }
      break;
    case SDL_MOUSEMOTION:
      held_.Hold(pc::MouseAction{ScreenPointAt(event.motion.x, event.motion.y), {}, false});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      HandleButton(event);
      break;
    default:
      break;
  }
}

bool SdlInput::HandleWindowLevel(pc::Machine& machine, const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      machine.RequestLeave();
      return true;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(machine, event);
      return true;
    case SDL_RENDER_DEVICE_RESET:  // where SDL draws the window's pixels through a texture
    case SDL_RENDER_TARGETS_RESET:
      window_.DrawAllAgain();
      return true;
    default:
      return false;
  }
}

// Leaves held_ and lastEventMs_ alone: what is typed here goes to the console at once.
void SdlInput::PumpWhileAway(pc::Machine& machine, console::Console& console) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (!HandleWindowLevel(machine, event)) HandleAway(console, event);
  }
}

void SdlInput::HandleAway(console::Console& console, const SDL_Event& event) {
  // Window-level events do not get here, so the mark outlasts a redraw that falls between a key
  // and its text.
  const bool dropText = std::exchange(dropNextText_, false);
  switch (event.type) {
    case SDL_KEYDOWN: {
      const KeyPress press = PressFrom(event.key.keysym);
      if (ToggledFullScreen(press, event.key.repeat != 0)) break;
      if (const auto key = TerminalKeyFor(press)) {
        console.Press(*key);
        dropNextText_ = true;
      }
      break;
    }
    case SDL_TEXTINPUT:
      if (!dropText && !ModifiersSuppressText(SDL_GetModState())) console.Type(event.text.text);
      break;
    case SDL_MOUSEWHEEL: {
      int x = 0;
      int y = 0;
      // The wheel event's x and y are amounts scrolled, not a place, so the pointer's position is
      // asked for.
      SDL_GetMouseState(&x, &y);
      const pc::PixelPoint pixel = window_.ScreenPointAt(x, y);
      // Flipped scrolling has its sign reversed: a y of -1 becomes 1, which is above 0 and so
      // passes true.
      const int direction = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
      console.Wheel(event.wheel.y * direction > 0, static_cast<int>(pixel.y) / pc::Vga::kCellHeight,
                    static_cast<int>(pixel.x) / pc::Vga::kCellWidth);
      break;
    }
    default:
      break;
  }
}

void SdlInput::Back(pc::MouseDriver& mouse) {
  mouse.ReleaseAll();
  // The last key meant for the program must not swallow the first text typed for the front end.
  dropNextText_ = false;
}

// Alt+Enter is the window's, whoever takes the other keys.
bool SdlInput::ToggledFullScreen(const KeyPress& press, bool repeat) {
  if (!TogglesFullScreen(press)) return false;
  // Holding the keys down toggles once; the repeats still return true, so no Enter reaches whoever
  // takes the keys.
  if (!repeat) window_.ToggleFullScreen();
  dropNextText_ = true;
  return true;
}

void SdlInput::HandleKeyDown(const SDL_Event& event) {
  const KeyPress press = PressFrom(event.key.keysym);
  if (ToggledFullScreen(press, event.key.repeat != 0)) return;
  if (const auto key = BiosKeyFor(press)) {
    held_.Hold(*key);
    dropNextText_ = true;
  }
}

void SdlInput::HandleText(const char* utf8) {
  const auto cp437 = Utf8ToCp437(utf8);
  if (!cp437) return;  // a character the screen cannot show cannot be typed either
  for (const char byte : *cp437) {
    // One text event may bring several characters, each held as a key with scan code 0. 'ä' is
    // 0x84 in code page 437, above 'z', and is left out.
    if (TypesAKey(static_cast<std::uint8_t>(byte)))
      held_.Hold(pc::Key{static_cast<std::uint8_t>(byte), 0});
  }
}

void SdlInput::HandleWindowEvent(pc::Machine& machine, const SDL_Event& event) {
  switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      machine.RequestLeave();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // Releases happen elsewhere now; a button must not stay held and repeat actions.
      machine.Mouse().ReleaseAll();
      break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      window_.DrawAllAgain();
      break;
    default:
      break;
  }
}

void SdlInput::HandleButton(const SDL_Event& event) {
  pc::MouseAction action{ScreenPointAt(event.button.x, event.button.y), {}, false};
  action.down = event.type == SDL_MOUSEBUTTONDOWN;
  if (event.button.button == SDL_BUTTON_LEFT) action.button = pc::kLeftButton;
  if (event.button.button == SDL_BUTTON_RIGHT) action.button = pc::kRightButton;
  if (event.button.button == SDL_BUTTON_MIDDLE) action.button = pc::kMiddleButton;
  held_.Hold(action);
}

std::optional<pc::PixelPoint> SdlInput::ScreenPointAt(int windowX, int windowY) const {
  // Without an open window the mouse action is held with no position.
  if (!window_.IsOpen()) return std::nullopt;
  return window_.ScreenPointAt(windowX, windowY);
}

}  // namespace tivro::sdl

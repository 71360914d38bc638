/*
 * Builds SDL events and pushes them onto SDL's queue, to be polled like real input. Each event
 * starts zeroed, so fields not set here, such as the window ID of key, text and mouse events, read
 * as 0. Modifiers travel only in the key event; SDL's own keyboard state stays unchanged.
 */
#include "support/synthetic_input.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>

namespace tivro::sdl::synthetic {
namespace {

std::uint16_t ModState(const KeyModifiers& modifiers) {
  std::uint16_t state = 0;
  if (modifiers.shift) state |= KMOD_LSHIFT;
  if (modifiers.ctrl) state |= KMOD_LCTRL;
  if (modifiers.alt) state |= KMOD_LALT;
  if (modifiers.altGr) state |= KMOD_RALT;
  if (modifiers.numLock) state |= KMOD_NUM;
  return state;
}

}  // namespace

void PushKeyDown(std::string_view position, KeyModifiers modifiers) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  const auto scancode = static_cast<SDL_Scancode>(ScancodeByName(position));
  event.key.keysym.scancode = scancode;
  // The key code follows the current layout, so one position can give different codes.
  event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
  event.key.keysym.mod = ModState(modifiers);
  SDL_PushEvent(&event);
}

void PushText(std::string_view utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  // The event holds 32 bytes; at most 31 are copied, so the zeroed last byte ends the string.
  const std::size_t length = std::min(utf8.size(), sizeof(event.text.text) - 1);
  std::copy_n(utf8.data(), length, event.text.text);
  SDL_PushEvent(&event);
}

void PushMouseButton(int button, bool down, int x, int y) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.button = static_cast<std::uint8_t>(button);
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  event.button.x = x;
  event.button.y = y;
  SDL_PushEvent(&event);
}

void PushWindowClose() {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  // Without a focused window the ID stays 0.
  if (SDL_Window* window = SDL_GetKeyboardFocus()) event.window.windowID = SDL_GetWindowID(window);
  SDL_PushEvent(&event);
}

}  // namespace tivro::sdl::synthetic

// Alt+Enter between the window and the full screen. With a window manager
// SDL asks it for the full screen. On a bare X server nobody answers that
// request: the window would keep its size while SDL drew for the whole
// screen. There the window itself is made borderless and laid over the
// display, and given its old place back on the way out.
#pragma once

#include <SDL2/SDL.h>

#include <optional>

namespace tivro::sdl {

// Whether a window manager looks after the window's display (always so off X11).
bool WindowManagerPresent(SDL_Window* window);

class FullScreen {
 public:
  bool Active(SDL_Window* window) const;
  void Toggle(SDL_Window* window);
  // Forgets a cover whose window is gone.
  void Reset() { covered_.reset(); }

 private:
  void Cover(SDL_Window* window);
  void Uncover(SDL_Window* window);

  std::optional<SDL_Rect> covered_;  // the window's place before it covered the display
};

}  // namespace tivro::sdl

// The X window under an SDL window, for the few things SDL does not do itself.
#pragma once

#include <X11/Xlib.h>

#include <optional>

struct SDL_Window;

namespace tivro::sdl {

struct XWindowHandle {
  Display* display = nullptr;  // SDL's connection
  Window window = 0;
};

// Nothing when the window is not on an X server.
std::optional<XWindowHandle> XWindowOf(SDL_Window* window);

}  // namespace tivro::sdl

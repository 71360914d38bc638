// Where the window's picture is drawn and how it reaches the screen: SDL's
// own window pixels, or, where the X server refuses shared memory, the
// frame kept on the server and scaled there (XRender), or plain image
// requests. Chosen once, when the window opens.
#pragma once

#include <memory>

struct SDL_Surface;
struct SDL_Rect;
struct SDL_Window;

namespace tivro::sdl {

class WindowPixels {
 public:
  virtual ~WindowPixels() = default;

  // The pixels to draw into; nullptr when they cannot be made, and SDL's
  // error says why.
  virtual SDL_Surface* Surface() = 0;
  // Shows those rectangles of the pixels in the window.
  virtual bool Send(const SDL_Rect* rects, int count) = 0;
  // The window's own pixels are gone (exposed, resized); true where these
  // pixels still hold the frame, so the next Send only shows it again.
  virtual bool WindowLost() { return false; }
  virtual bool ShowsAgainOnly() const { return false; }
};

std::unique_ptr<WindowPixels> WindowPixelsFor(SDL_Window* window);

}  // namespace tivro::sdl

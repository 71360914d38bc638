// The window's picture where the X server refuses shared memory and can
// scale (XRender): kept here at the frame's own 640x480 size, sent in changed
// rectangles to a pixmap on the server, and scaled from there into the window
// by whole numbers with the nearest pixel, so that every scale costs a
// forwarded connection the bytes of scale 1. A rectangle of a few colours
// goes as one bit a pixel for each colour but the commonest, which fills it.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xrender.h>

#include <memory>
#include <vector>

#include "hosts/sdl/sdl_viewport.h"
#include "hosts/sdl/window_pixels.h"
#include "hosts/sdl/x_image_surface.h"
#include "hosts/sdl/x_window.h"

struct SDL_Surface;
struct SDL_Rect;

namespace tivro::sdl {

class XScaledImage : public WindowPixels {
 public:
  // Nothing where the window is not on an X server that renders.
  static std::unique_ptr<XScaledImage> For(SDL_Window* window);
  XScaledImage(const XScaledImage&) = delete;
  XScaledImage& operator=(const XScaledImage&) = delete;
  ~XScaledImage() override;

  // The frame's pixels, in the X server's format; nullptr when they cannot be
  // made, and SDL's error says why.
  SDL_Surface* Surface() override { return pixels_.surface; }
  // Sends those rectangles of the frame to the server and shows them in the
  // window; after WindowLost, the whole frame and the bars around it.
  bool Send(const SDL_Rect* rects, int count) override;
  // The server still holds the frame: the next Send only shows it again.
  bool WindowLost() override {
    windowLost_ = true;
    return true;
  }
  bool ShowsAgainOnly() const override { return windowLost_; }

 private:
  XScaledImage(SDL_Window* window, XWindowHandle x) : window_(window), x_(x) {}
  bool Make();
  Viewport WindowView() const;
  void SetScale(double scale);
  void ShowAll(const Viewport& view);
  void Upload(const SDL_Rect& part);
  bool UploadInColours(const SDL_Rect& part);
  void PutBits(int width, int height);

  SDL_Window* window_;
  XWindowHandle x_;
  Pixmap frame_ = 0;  // the server's copy of the frame
  GC gc_ = nullptr;
  Pixmap stipple_ = 0;  // where one colour of a rectangle is, at its corner
  GC stippleGc_ = nullptr;
  std::vector<char> bits_;
  XImageSurface pixels_;
  Picture source_ = 0;  // frame_, scaled
  Picture target_ = 0;  // the window
  double scale_ = 0;
  bool windowLost_ = true;
};

}  // namespace tivro::sdl

// The window and what it shows: the emulated screen with the driver's arrow
// on it, or the text screen with its blinking cursor, scaled into the
// window's own pixels, presented at most once a frame and only where it changed.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hosts/sdl/sdl_frame.h"
#include "hosts/sdl/sdl_full_screen.h"
#include "hosts/sdl/sdl_viewport.h"
#include "os/png_image.h"
#include "pc/vga.h"

struct SDL_Window;
struct SDL_Surface;

namespace tivro::pc {
class Machine;
}  // namespace tivro::pc

namespace tivro::sdl {

class WindowPixels;

// Called after every present with the screen as shown, without the pointer.
using PresentHook = std::function<void(pc::Machine& machine, const pc::ScreenImage& picture)>;

class SdlWindow {
 public:
  explicit SdlWindow(std::string title);
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;
  ~SdlWindow();

  // False when there is no display to open it on. Tried once. TIVRO_SCALE
  // and TIVRO_FULLSCREEN set how it opens.
  bool Open();
  // Says on standard error why it did not open, once, where that explains
  // something: a front end that finds no display, or the terminal used
  // instead of a display that was named. Without any display (a login over
  // ssh) the terminal is simply the way in, and only TIVRO_DEBUG=1 says so.
  // The line said on standard error; empty when nothing was said.
  std::string SayWhyNotOpen(bool terminalInstead = false);
  // The icon it gets when it opens: size x size pixels, row by row.
  void SetIcon(int size, std::vector<os::Rgba> pixels) {
    iconSize_ = size;
    icon_ = std::move(pixels);
    if (window_) PutIcon();
  }
  void Close();
  bool IsOpen() const { return window_ != nullptr; }
  bool EverOpened() const { return everOpened_; }

  // Shows what changed, unless the last present was less than a frame ago;
  // then it is due and shown by a later call.
  void PresentIfDue(pc::Machine& machine);
  // How long until a due present may be shown; nothing when none is due.
  std::optional<std::uint64_t> MillisecondsToPresent() const;
  // How long until the text cursor blinks; nothing while it is off.
  std::optional<std::uint64_t> MillisecondsToCursorBlink(pc::Machine& machine) const;
  // The window's pixels are lost or moved: all of them are drawn at the next chance.
  void DrawAllAgain();

  void ToggleFullScreen();
  void Raise();
  // The screen pixel under a point of the window, in the window's units.
  pc::PixelPoint ScreenPointAt(int windowX, int windowY) const;
  // Puts the real pointer on a screen pixel, but only while it is over the
  // window; elsewhere it is the user's.
  void WarpPointerTo(int screenX, int screenY);

  void SetPresentHook(PresentHook hook) { presentHook_ = std::move(hook); }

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

  // Creates the window at a scale (0: the largest that fits), the libraries
  // kept quiet; false with the reason.
  bool Create(int scale, std::string& reason);
  void PutIcon();
  void Present(pc::Machine& machine);
  static Shown WhatToShow(pc::Machine& machine);
  bool DrawFrame(SDL_Surface* surface);
  std::pair<SDL_Surface*, bool> DrawingSurface(SDL_Surface* surface);
  std::array<std::uint32_t, 16> ColoursIn(const SDL_Surface* surface) const;
  Viewport CurrentViewport() const;
  double OutputPerWindowPixel() const;

  std::string title_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* shadow_ = nullptr;  // for window pixels that are not 32 bits wide
  // Where the X server refuses shared memory (a forwarded display): the frame
  // at its own size, scaled by the server, or else the window's pixels.
  std::unique_ptr<WindowPixels> pixels_;  // chosen once the window opens
  bool tried_ = false;
  std::string whyNotOpen_;  // once it failed; emptied when said
  bool everOpened_ = false;
  FullScreen fullScreen_;
  int iconSize_ = 0;
  std::vector<os::Rgba> icon_;

  pc::ScreenImage picture_;          // the last rendered screen, without the pointer
  std::vector<std::uint8_t> frame_;  // the picture with the pointer on it
  std::optional<OnScreen> onScreen_;
  std::optional<ScaledPicture> scaled_;
  std::optional<Shown> shown_;
  std::uint64_t lastPresentMs_ = 0;
  PresentHook presentHook_;
};

}  // namespace tivro::sdl

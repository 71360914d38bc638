#include "hosts/sdl/sdl_window.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>

#include "console/cursor_blink.h"
#include "hosts/sdl/sdl_display_reason.h"
#include "hosts/sdl/sdl_quiet.h"
#include "hosts/sdl/sdl_window_settings.h"
#include "hosts/sdl/window_pixels.h"
#include "hosts/sdl/x_errors.h"
#include "pc/arrow_pointer.h"
#include "pc/changed_boxes.h"
#include "pc/machine.h"
#include "pc/whole_scale.h"

namespace tivro::sdl {
namespace {

constexpr std::uint64_t kFrameMs = 16;  // present at most this often

int InitialScale() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  constexpr int kDecoration = 64;  // title bar and panels
  return std::max(pc::WholeScale(usable.w, usable.h - kDecoration), 1);
}

bool DrawsIntoMemory(const char* driver) {
  const std::string name = driver ? driver : "";
  return name == "offscreen" || name == "dummy" || name == "evdev";
}

// SDL falls back on drivers that draw into memory; those are no display for a
// user, unless one was asked for by name.
bool ShowsNothing(const char* driver) {
  return DrawsIntoMemory(driver) && !SDL_GetHint(SDL_HINT_VIDEODRIVER);
}

// A 640x480 picture of 16 colours needs no graphics card: it is written
// straight into the window's pixels, on X11 the server's shared memory (or
// plain image requests, where the server refuses it to this program). By
// default SDL would pass them through an OpenGL texture, loading a whole
// graphics driver for it (without a graphics card a software rasteriser of
// over 80 MB) and taking a tenth of a second to start. Where there are no such
// pixels (Wayland, KMS) the texture is the only way and SDL's choice stands.
// A plain hint: SDL_FRAMEBUFFER_ACCELERATION in the environment still decides,
// except on a server that refuses shared memory (through ssh), where the
// texture would send the whole window again for every change.
void PreferPlainWindowPixels() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (std::string_view(driver ? driver : "") == "x11" || DrawsIntoMemory(driver)) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
}

}  // namespace

SdlWindow::SdlWindow(std::string title) : title_(std::move(title)) {}

SdlWindow::~SdlWindow() {
  Close();
}

bool SdlWindow::Open() {
  if (window_) return true;
  if (tried_) return false;
  tried_ = true;
  LetPassEventsToVanishedWindows();
  const WindowSettings settings = WindowSettingsFromEnvironment();
  if (!settings.ignored.empty()) fmt::print(stderr, "{}: {}\n", title_, settings.ignored);
  std::string reason;
  if (!Create(settings.scale.value_or(0), reason)) {
    Close();
    whyNotOpen_ = NoDisplayReason(reason);
    return false;
  }
  SDL_SetWindowMinimumSize(window_, pc::Vga::kWidth / 2, pc::Vga::kHeight / 2);
  PutIcon();
  if (settings.fullScreen) fullScreen_.Toggle(window_);
  SDL_ShowCursor(SDL_DISABLE);  // the driver's arrow is drawn instead
  SDL_StartTextInput();
  everOpened_ = true;
  DrawAllAgain();
  return true;
}

std::string SdlWindow::SayWhyNotOpen(bool terminalInstead) {
  if (whyNotOpen_.empty()) return {};
  const std::string why = std::exchange(whyNotOpen_, {});
  std::string line;
  if (!terminalInstead) {
    line = fmt::format("{}: {}\n", title_, why);
  } else if (DisplayNamed() || LibraryMessagesWanted()) {
    line = fmt::format("{}: {}; the terminal is used instead\n", title_, why);
  }
  std::fputs(line.c_str(), stderr);
  return line;
}

bool SdlWindow::Create(int scale, std::string& reason) {
  const QuietLibraries quiet;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    reason = SDL_GetError();
    return false;
  }
  if (const char* driver = SDL_GetCurrentVideoDriver(); ShowsNothing(driver)) {
    reason = fmt::format(
        "no video driver reached the display; SDL fell back on \"{}\", which shows nothing",
        driver);
    return false;
  }
  PreferPlainWindowPixels();
  if (scale == 0) scale = InitialScale();
  window_ =
      SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       pc::Vga::kWidth * scale, pc::Vga::kHeight * scale, SDL_WINDOW_RESIZABLE);
  if (window_) pixels_ = WindowPixelsFor(window_);
  if (!window_ || !pixels_->Surface()) {
    reason = SDL_GetError();
    return false;
  }
  return true;
}

void SdlWindow::PutIcon() {
  if (icon_.empty()) return;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(icon_.data(), iconSize_, iconSize_, 32,
                                                         iconSize_ * 4, SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

void SdlWindow::Close() {
  if (shadow_) SDL_FreeSurface(shadow_);
  pixels_.reset();
  if (window_) SDL_DestroyWindow(window_);
  shadow_ = nullptr;
  window_ = nullptr;
  fullScreen_.Reset();
  onScreen_.reset();
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::DrawAllAgain() {
  shown_.reset();
  // Where the server keeps its copy of the frame, only the window is shown again.
  if (pixels_ && pixels_->WindowLost()) return;
  onScreen_.reset();
}

void SdlWindow::ToggleFullScreen() {
  if (!window_) return;
  fullScreen_.Toggle(window_);
  DrawAllAgain();
}

void SdlWindow::Raise() {
  if (window_) SDL_RaiseWindow(window_);
}

pc::PixelPoint SdlWindow::ScreenPointAt(int windowX, int windowY) const {
  const double ratio = OutputPerWindowPixel();
  return CurrentViewport().ToImage(windowX * ratio, windowY * ratio);
}

void SdlWindow::WarpPointerTo(int screenX, int screenY) {
  if (!window_ || SDL_GetMouseFocus() != window_) return;
  const pc::PixelPoint output = CurrentViewport().ToOutput(screenX, screenY);
  const double ratio = OutputPerWindowPixel();
  SDL_WarpMouseInWindow(window_, static_cast<int>(output.x / ratio),
                        static_cast<int>(output.y / ratio));
}

std::optional<std::uint64_t> SdlWindow::MillisecondsToCursorBlink(pc::Machine& machine) const {
  if (!window_ || !machine.Video().TextCursorShown()) return std::nullopt;
  return tivro::console::MillisecondsToCursorBlink(SDL_GetTicks64());
}

std::optional<std::uint64_t> SdlWindow::MillisecondsToPresent() const {
  if (!window_ || shown_) return std::nullopt;
  const std::uint64_t due = lastPresentMs_ + kFrameMs;
  const std::uint64_t now = SDL_GetTicks64();
  return due > now ? due - now : 0;
}

SdlWindow::Shown SdlWindow::WhatToShow(pc::Machine& machine) {
  const pc::MouseDriver& mouse = machine.Mouse();
  Shown what;
  what.generation = machine.Video().Generation();
  what.pointer = machine.Video().Mode() == pc::VideoMode::kGraphics && mouse.PointerVisible();
  what.cursorLit = machine.Video().Mode() == pc::VideoMode::kText &&
                   machine.Video().TextCursorShown() && console::CursorLitAt(SDL_GetTicks64());
  if (what.pointer) {
    what.pointerX = mouse.X();
    what.pointerY = mouse.Y();
  }
  return what;
}

void SdlWindow::PresentIfDue(pc::Machine& machine) {
  if (!window_) {
    // A front end that never asked for the display still gets one for its graphics.
    if (tried_ || machine.Video().Mode() != pc::VideoMode::kGraphics) return;
    if (!Open()) {
      SayWhyNotOpen();
      return;
    }
  }
  if (shown_ && *shown_ == WhatToShow(machine)) return;
  if (SDL_GetTicks64() - lastPresentMs_ < kFrameMs) {
    shown_.reset();  // due: the next chance after the frame presents it
    return;
  }
  Present(machine);
}

void SdlWindow::Present(pc::Machine& machine) {
  lastPresentMs_ = SDL_GetTicks64();  // also paces retries when drawing fails
  const Shown what = WhatToShow(machine);
  if (picture_.indices.empty() || !shown_ || shown_->generation != what.generation ||
      shown_->cursorLit != what.cursorLit) {
    picture_ = machine.Video().Render(what.cursorLit);
  }
  frame_.assign(picture_.indices.begin(), picture_.indices.end());
  if (what.pointer) {
    pc::OverlayArrowPointer(frame_, picture_.width, picture_.height, what.pointerX, what.pointerY);
  }
  SDL_Surface* surface = pixels_->Surface();
  if (!surface || !DrawFrame(surface)) return;
  shown_ = what;
  if (presentHook_) presentHook_(machine, picture_);
}

// Puts frame_ into the window where it differs from what the window shows.
bool SdlWindow::DrawFrame(SDL_Surface* surface) {
  const auto [target, fresh] = DrawingSurface(surface);
  if (!target) return false;
  const bool whole = fresh || !onScreen_ || onScreen_->surface != surface ||
                     onScreen_->surfaceWidth != surface->w ||
                     onScreen_->surfaceHeight != surface->h || onScreen_->width != picture_.width ||
                     onScreen_->height != picture_.height || onScreen_->palette != picture_.palette;
  const std::vector<pc::PixelBox> changed =
      whole ? std::vector{pc::PixelBox{0, 0, picture_.width, picture_.height}}
            : pc::ChangedBoxes(onScreen_->indices, frame_, picture_.width, picture_.height);
  const bool showAgain = pixels_->ShowsAgainOnly();
  if (changed.empty() && !showAgain) return true;
  if (whole) {
    scaled_.emplace(Viewport::Fit(surface->w, surface->h, picture_.width, picture_.height));
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));  // the bars
  }
  if (SDL_LockSurface(target) != 0) return false;
  const auto colours = ColoursIn(target);
  std::vector<SDL_Rect> updates;
  for (const pc::PixelBox& box : changed) {
    const pc::PixelBox shown = scaled_->Covering(box);
    if (shown.Empty()) continue;  // a shrunk picture shows no pixel of it
    scaled_->Draw(frame_, colours, shown, static_cast<std::uint8_t*>(target->pixels),
                  target->pitch);
    updates.push_back({shown.left, shown.top, shown.Width(), shown.Height()});
  }
  SDL_UnlockSurface(target);
  if (whole) updates.assign(1, SDL_Rect{0, 0, surface->w, surface->h});
  if (target != surface) {
    for (SDL_Rect& update : updates) SDL_BlitSurface(target, &update, surface, &update);
  }
  if ((!updates.empty() || showAgain) &&
      !pixels_->Send(updates.data(), static_cast<int>(updates.size()))) {
    return false;
  }
  onScreen_ = OnScreen{{},      picture_.width, picture_.height, picture_.palette,
                       surface, surface->w,     surface->h};
  onScreen_->indices.swap(frame_);
  return true;
}

// The window's own pixels when they are 32 bits wide, else a 32-bit copy that
// is converted on the way; fresh when that copy has just been made.
std::pair<SDL_Surface*, bool> SdlWindow::DrawingSurface(SDL_Surface* surface) {
  if (surface->format->BytesPerPixel == 4) return {surface, false};
  if (shadow_ && shadow_->w == surface->w && shadow_->h == surface->h) return {shadow_, false};
  if (shadow_) SDL_FreeSurface(shadow_);
  shadow_ = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888);
  return {shadow_, true};
}

std::array<std::uint32_t, 16> SdlWindow::ColoursIn(const SDL_Surface* surface) const {
  std::array<std::uint32_t, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const auto& rgb = picture_.palette[i];
    colours[i] = SDL_MapRGB(surface->format, rgb[0], rgb[1], rgb[2]);
  }
  return colours;
}

Viewport SdlWindow::CurrentViewport() const {
  int width = 0;
  int height = 0;
  SDL_GetWindowSizeInPixels(window_, &width, &height);
  const int imageWidth = picture_.width > 0 ? picture_.width : pc::Vga::kWidth;
  const int imageHeight = picture_.height > 0 ? picture_.height : pc::Vga::kHeight;
  return Viewport::Fit(width, height, imageWidth, imageHeight);
}

// Mouse events come in window units; on high-density screens the drawing has more pixels.
double SdlWindow::OutputPerWindowPixel() const {
  int windowWidth = 0;
  int windowHeight = 0;
  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  SDL_GetWindowSizeInPixels(window_, &outputWidth, &outputHeight);
  return windowWidth > 0 && outputWidth > 0 ? static_cast<double>(outputWidth) / windowWidth : 1;
}

}  // namespace tivro::sdl

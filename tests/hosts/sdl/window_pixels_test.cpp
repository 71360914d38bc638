// The window's pixels on a real X server: SDL's own where the server shares
// memory with this program, plain image requests where it refuses (a client
// over TCP counts as remote, as one through ssh does) and cannot scale; and
// what goes by plain image requests is on the server pixel for pixel.
#include "hosts/sdl/window_pixels.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <string>

#include "e2e/x_session.h"
#include "hosts/sdl/x_plain_image.h"
#include "hosts/sdl/x_scaled_image.h"
#include "hosts/sdl/x_window.h"
#include "support/environment_variable.h"

// Last: its macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tivro::sdl {
namespace {

using testing::EnvironmentVariable;
using testing::XServer;

constexpr int kWindowWidth = 96;
constexpr int kWindowHeight = 64;

// A colour for every place: red across, green down, and blue a mark of the
// corner's quarter, so that a picture shifted, mirrored or with its channels
// in another order differs.
struct Colour {
  std::uint8_t r, g, b;
  bool operator==(const Colour&) const = default;
};
Colour PatternAt(int x, int y) {
  const int quarter = (x >= kWindowWidth / 2) + 2 * (y >= kWindowHeight / 2);
  return {static_cast<std::uint8_t>(x * 255 / (kWindowWidth - 1)),
          static_cast<std::uint8_t>(y * 255 / (kWindowHeight - 1)),
          static_cast<std::uint8_t>(0x30 + 0x40 * quarter)};
}

// An Xvfb that neither renders nor takes clients as local over TCP, and an
// SDL window on it, reached by `display` (the server's own name, or the same
// display over TCP).
class XWindowPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = testing::MissingXTools();
    ASSERT_TRUE(missing.empty()) << "missing " << missing << "; scripts/install-deps.sh";
    x_ = std::make_unique<XServer>(
        std::vector<std::string>{"-listen", "tcp", "-extension", "RENDER"});
    // A client that stays: Xvfb starts afresh whenever its last client goes.
    staying_ = XOpenDisplay(x_->Display().c_str());
    ASSERT_NE(staying_, nullptr);
  }
  void TearDown() override {
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (staying_) XCloseDisplay(staying_);
  }

  std::string OverTcp() const { return "127.0.0.1" + x_->Display(); }

  // A shown window on that display; false, with why, when there is none.
  ::testing::AssertionResult Open(const std::string& display) {
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    const EnvironmentVariable name("DISPLAY", display);
    const EnvironmentVariable driver("SDL_VIDEODRIVER", "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      return ::testing::AssertionFailure()
             << "no SDL video on " << display << ": " << SDL_GetError();
    }
    window_ = SDL_CreateWindow("pixels", 0, 0, kWindowWidth, kWindowHeight, SDL_WINDOW_SHOWN);
    if (!window_) return ::testing::AssertionFailure() << "no window: " << SDL_GetError();
    const auto x = XWindowOf(window_);
    if (!x) return ::testing::AssertionFailure() << "not an X window";
    const bool viewable = testing::WaitUntil([&] {
      XWindowAttributes attributes{};
      return XGetWindowAttributes(x->display, x->window, &attributes) &&
             attributes.map_state == IsViewable;
    });
    if (!viewable) return ::testing::AssertionFailure() << "the window is not shown";
    return ::testing::AssertionSuccess();
  }

  std::unique_ptr<XServer> x_;
  Display* staying_ = nullptr;
  SDL_Window* window_ = nullptr;
};

TEST_F(XWindowPixels, PlainImagesOnlyWhereTheServerRefusesSharedMemoryAndCannotScale) {
  struct {
    std::string display;
    bool plain;
  } cases[] = {{x_->Display(), false}, {OverTcp(), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.display);
    ASSERT_TRUE(Open(c.display));
    const auto pixels = WindowPixelsFor(window_);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(dynamic_cast<XPlainImage*>(pixels.get()) != nullptr, c.plain);
    EXPECT_EQ(dynamic_cast<XScaledImage*>(pixels.get()), nullptr);
  }
}

TEST_F(XWindowPixels, WhatPlainImagesSendIsOnTheServerPixelForPixel) {
  ASSERT_TRUE(Open(OverTcp()));
  XPlainImage pixels(window_);
  SDL_Surface* surface = pixels.Surface();
  ASSERT_NE(surface, nullptr) << SDL_GetError();
  ASSERT_EQ(surface->w, kWindowWidth);
  ASSERT_EQ(surface->h, kWindowHeight);
  ASSERT_EQ(surface->format->BytesPerPixel, 4);
  for (int y = 0; y < kWindowHeight; ++y) {
    auto* row =
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < kWindowWidth; ++x) {
      const Colour c = PatternAt(x, y);
      row[x] = SDL_MapRGB(surface->format, c.r, c.g, c.b);
    }
  }
  // The left and the right half as two rectangles, the right one reaching
  // past the window.
  const SDL_Rect halves[] = {{0, 0, kWindowWidth / 2, kWindowHeight},
                             {kWindowWidth / 2, 0, kWindowWidth, kWindowHeight + 10}};
  ASSERT_TRUE(pixels.Send(halves, 2));

  const auto x = XWindowOf(window_);
  ASSERT_TRUE(x);
  XSync(x->display, False);
  XWindowAttributes attributes{};
  ASSERT_TRUE(XGetWindowAttributes(x->display, x->window, &attributes));
  XImage* shown =
      XGetImage(x->display, x->window, 0, 0, kWindowWidth, kWindowHeight, AllPlanes, ZPixmap);
  ASSERT_NE(shown, nullptr);
  const Visual* visual = attributes.visual;
  const auto channel = [](unsigned long value, unsigned long mask) {
    return static_cast<std::uint8_t>((value & mask) >> std::countr_zero(mask));
  };
  int differing = 0;
  std::string first;
  for (int y = 0; y < kWindowHeight; ++y) {
    for (int px = 0; px < kWindowWidth; ++px) {
      const unsigned long value = XGetPixel(shown, px, y);
      const Colour got{channel(value, visual->red_mask), channel(value, visual->green_mask),
                       channel(value, visual->blue_mask)};
      if (got == PatternAt(px, y)) continue;
      if (!differing++) {
        first = "first at " + std::to_string(px) + "," + std::to_string(y) + ": " +
                std::to_string(got.r) + "," + std::to_string(got.g) + "," + std::to_string(got.b);
      }
    }
  }
  XDestroyImage(shown);
  EXPECT_EQ(differing, 0) << "pixels differ from those sent; " << first;
}

}  // namespace
}  // namespace tivro::sdl

/*
 * Keeps a copy of the frame in a pixmap on the X server and lets XRender scale it into the window,
 * so only changed frame pixels cross the connection. An object is handed out only after its server
 * resources have been made. Send then drives the rest: it adopts a new scale, uploads the clipped
 * rectangles into the pixmap, and composites either those or the whole frame with its bars.
 * Uploads try a few one-bit masks first and fall back to plain image data. Both ways share one
 * graphics context, so its fill style and colour are set before each fill.
 */
#include "hosts/sdl/x_scaled_image.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "pc/vga.h"

namespace tivro::sdl {

std::unique_ptr<XScaledImage> XScaledImage::For(SDL_Window* window) {
  const auto x = XWindowOf(window);
  int event = 0;
  int error = 0;
  // The two numbers are only places for XRender to answer in; nothing here reads them.
  if (!x || !XRenderQueryExtension(x->display, &event, &error)) return nullptr;
  std::unique_ptr<XScaledImage> image(new XScaledImage(window, *x));
  if (!image->Make()) return nullptr;
  return image;
}

// The pictures go before the pixmap that one of them reads. The display is SDL's connection: it is
// not closed here and must still be open now.
XScaledImage::~XScaledImage() {
  if (source_) XRenderFreePicture(x_.display, source_);
  if (target_) XRenderFreePicture(x_.display, target_);
  ReleaseXImageSurface(pixels_);
  if (gc_) XFreeGC(x_.display, gc_);
  if (stippleGc_) XFreeGC(x_.display, stippleGc_);
  if (frame_) XFreePixmap(x_.display, frame_);
  if (stipple_) XFreePixmap(x_.display, stipple_);
}

// The frame's pixmap in the window's format, the pictures over it and over
// the window, and the frame's pixels here.
bool XScaledImage::Make() {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(x_.display, x_.window, &attributes)) return false;
  XRenderPictFormat* format = XRenderFindVisualFormat(x_.display, attributes.visual);
  if (!format) return false;
  // The pixmap has the window's depth, so one picture format serves both, and the pixels made
  // below fit it without conversion.
  frame_ = XCreatePixmap(x_.display, x_.window, pc::Vga::kWidth, pc::Vga::kHeight,
                         static_cast<unsigned>(attributes.depth));
  gc_ = XCreateGC(x_.display, frame_, 0, nullptr);
  // One bit deep, as a stipple must be, and as large as the frame, so that the mask of any clipped
  // rectangle fits.
  stipple_ = XCreatePixmap(x_.display, x_.window, pc::Vga::kWidth, pc::Vga::kHeight, 1);
  // A bitmap is put with set bits in the foreground and clear bits in the background, so 1 and 0
  // copy the mask as it is and overwrite what an earlier one left there.
  XGCValues bit{};
  bit.foreground = 1;
  bit.background = 0;
  stippleGc_ = XCreateGC(x_.display, stipple_, GCForeground | GCBackground, &bit);
  if (!gc_ || !stippleGc_) return false;
  XSetStipple(x_.display, gc_, stipple_);
  source_ = XRenderCreatePicture(x_.display, frame_, format, 0, nullptr);
  target_ = XRenderCreatePicture(x_.display, x_.window, format, 0, nullptr);
  XRenderSetPictureFilter(x_.display, source_, FilterNearest, nullptr, 0);
  return MakeXImageSurface(x_.display, attributes.visual, attributes.depth, pc::Vga::kWidth,
                           pc::Vga::kHeight, pixels_);
}

// The frame scaled into the window as SdlWindow scales its own pixels.
Viewport XScaledImage::WindowView() const {
  int width = 0;
  int height = 0;
  SDL_GetWindowSizeInPixels(window_, &width, &height);
  return Viewport::Fit(width, height, pc::Vga::kWidth, pc::Vga::kHeight);
}

// Window pixel (x, y) shows frame point (x, y) / scale. The scale goes in the
// matrix's last entry, exact for every whole number, so that the nearest
// pixel is the one the headless picture has there.
void XScaledImage::SetScale(double scale) {
  XTransform transform{};
  transform.matrix[0][0] = XDoubleToFixed(1);
  transform.matrix[1][1] = XDoubleToFixed(1);
  // At scale 3, window pixel 7 becomes 7 / 3 and falls in frame pixel 2. The fixed-point format
  // holds 3 exactly, but could only round 1/3.
  transform.matrix[2][2] = XDoubleToFixed(scale);
  XRenderSetPictureTransform(x_.display, source_, &transform);
  scale_ = scale;
}

// The whole frame and the black bars around it.
void XScaledImage::ShowAll(const Viewport& view) {
  int width = 0;
  int height = 0;
  SDL_GetWindowSizeInPixels(window_, &width, &height);
  // Takes edges, not sizes. A negative size would wrap to a huge unsigned one, so it becomes 0.
  const auto box = [](int left, int top, int right, int bottom) {
    return XRectangle{static_cast<short>(left), static_cast<short>(top),
                      static_cast<unsigned short>(std::max(right - left, 0)),
                      static_cast<unsigned short>(std::max(bottom - top, 0))};
  };
  const int right = view.left + view.width;
  const int bottom = view.top + view.height;
  // The bars above and below span the window, the side bars only the view's height. A 1280x960
  // view at (10, 20) in a 1300x1000 window gets two bars of 1300x20 and two of 10x960.
  const std::array bars{box(0, 0, width, view.top), box(0, bottom, width, height),
                        box(0, view.top, view.left, bottom), box(right, view.top, width, bottom)};
  const XRenderColor black{0, 0, 0, 0xffff};
  XRenderFillRectangles(x_.display, PictOpSrc, target_, &black, bars.data(),
                        static_cast<int>(bars.size()));
  // Source positions count after the transform, in scaled pixels, hence the view's size and not
  // the frame's.
  XRenderComposite(x_.display, PictOpSrc, source_, None, target_, 0, 0, 0, 0, view.left, view.top,
                   static_cast<unsigned>(view.width), static_cast<unsigned>(view.height));
}

void XScaledImage::Upload(const SDL_Rect& part) {
  // A false answer comes before anything is drawn, so the plain image below starts from an
  // untouched rectangle.
  if (UploadInColours(part)) return;
  XSetFillStyle(x_.display, gc_, FillSolid);
  XPutImage(x_.display, frame_, gc_, pixels_.image, part.x, part.y, part.x, part.y,
            static_cast<unsigned>(part.w), static_cast<unsigned>(part.h));
}

// The commonest colour fills the rectangle, each other is drawn through a
// stipple of where it is; false for pixels of other than 32 bits or of more
// colours than the screen has.
bool XScaledImage::UploadInColours(const SDL_Rect& part) {
  const SDL_Surface* surface = pixels_.surface;
  if (surface->format->BytesPerPixel != 4) return false;
  const auto row = [&](int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                           static_cast<std::ptrdiff_t>(y) * surface->pitch);
  };
  constexpr int kMostColours = 16;
  // The first pass only counts. It gives up at the seventeenth colour, before any request is made.
  std::array<Uint32, kMostColours> colours{};
  std::array<int, kMostColours> counts{};
  int found = 0;
  for (int y = part.y; y < part.y + part.h; ++y) {
    const Uint32* pixels = row(y);
    for (int x = part.x; x < part.x + part.w; ++x) {
      int i = 0;
      while (i < found && colours[i] != pixels[x]) ++i;
      if (i == found) {
        if (found == kMostColours) return false;
        colours[found++] = pixels[x];
      }
      ++counts[i];
    }
  }
  const auto commonest =
      static_cast<int>(std::max_element(counts.begin(), counts.begin() + found) - counts.begin());
  XSetFillStyle(x_.display, gc_, FillSolid);
  XSetForeground(x_.display, gc_, colours[commonest]);
  XFillRectangle(x_.display, frame_, gc_, part.x, part.y, static_cast<unsigned>(part.w),
                 static_cast<unsigned>(part.h));
  // Bytes in a mask row, padded to 32 bits as PutBits declares it: 32 pixels take 4 bytes, 33 take
  // 8.
  const int line = (part.w + 31) / 32 * 4;
  for (int i = 0; i < found; ++i) {
    if (i == commonest) continue;
    bits_.assign(static_cast<std::size_t>(line) * part.h, 0);
    for (int y = 0; y < part.h; ++y) {
      const Uint32* pixels = row(part.y + y);
      char* out = &bits_[static_cast<std::size_t>(y) * line];
      for (int x = 0; x < part.w; ++x) {
        // Pixel 10 is bit 2 of byte 1, the lowest bit being the leftmost pixel.
        if (pixels[part.x + x] == colours[i]) out[x / 8] |= static_cast<char>(1 << (x % 8));
      }
    }
    PutBits(part.w, part.h);
    XSetForeground(x_.display, gc_, colours[i]);
    XSetFillStyle(x_.display, gc_, FillStippled);
    // The mask lies at the stipple's corner, so the stipple's origin moves to the rectangle's.
    // Clear bits leave the pixels under them as they are.
    XSetTSOrigin(x_.display, gc_, part.x, part.y);
    XFillRectangle(x_.display, frame_, gc_, part.x, part.y, static_cast<unsigned>(part.w),
                   static_cast<unsigned>(part.h));
  }
  return true;
}

// bits_, least significant bit first, into the stipple's corner.
void XScaledImage::PutBits(int width, int height) {
  XImage* image =
      XCreateImage(x_.display, nullptr, 1, XYBitmap, 0, bits_.data(), static_cast<unsigned>(width),
                   static_cast<unsigned>(height), 32, (width + 31) / 32 * 4);
  if (!image) return;
  // XCreateImage takes the display's own orders; these state how bits_ was really filled, whatever
  // the server prefers.
  image->byte_order = LSBFirst;
  image->bitmap_bit_order = LSBFirst;
  XPutImage(x_.display, stipple_, stippleGc_, image, 0, 0, 0, 0, static_cast<unsigned>(width),
            static_cast<unsigned>(height));
  // XDestroyImage would otherwise free the vector's memory.
  image->data = nullptr;  // bits_'s
  XDestroyImage(image);
}

bool XScaledImage::Send(const SDL_Rect* rects, int count) {
  if (!pixels_.image) return false;
  const Viewport view = WindowView();
  if (view.scale <= 0) return true;  // nothing of the frame fits
  // A new scale moves what is already in the window, so all of it is shown again. scale_ starts at
  // 0, so the first frame that fits comes through here too.
  if (view.scale != scale_) {
    SetScale(view.scale);
    windowLost_ = true;
  }
  const SDL_Rect all{0, 0, pc::Vga::kWidth, pc::Vga::kHeight};
  std::vector<SDL_Rect> sent;
  for (int i = 0; i < count; ++i) {
    SDL_Rect part{};
    // Parts outside the frame are cut off and empty ones dropped, so the upload has at least one
    // pixel to count.
    if (!SDL_IntersectRect(&rects[i], &all, &part)) continue;
    Upload(part);
    sent.push_back(part);
  }
  if (windowLost_) {
    ShowAll(view);
  } else {
    for (const SDL_Rect& part : sent) {
      // Rounded outwards, so that window pixels partly covered are redrawn: at scale 1.5, frame
      // pixel 3 spans 4.5 to 6 and pixels 4 and 5 are sent.
      const auto left = static_cast<int>(std::floor(part.x * view.scale));
      const auto top = static_cast<int>(std::floor(part.y * view.scale));
      const auto right = static_cast<int>(std::ceil((part.x + part.w) * view.scale));
      const auto bottom = static_cast<int>(std::ceil((part.y + part.h) * view.scale));
      XRenderComposite(x_.display, PictOpSrc, source_, None, target_, left, top, 0, 0,
                       view.left + left, view.top + top, static_cast<unsigned>(right - left),
                       static_cast<unsigned>(bottom - top));
    }
  }
  // Pushes out Xlib's buffered requests without waiting for the server's answer.
  XFlush(x_.display);
  windowLost_ = false;
  return true;
}

}  // namespace tivro::sdl

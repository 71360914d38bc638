// The graphics screen as an image in the terminal (sixel, the kitty graphics
// protocol or iTerm2's): scaled to the terminal's pixels by a whole number,
// and sent again only where it changed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hosts/terminal/terminal_capabilities.h"
#include "hosts/terminal/terminal_images.h"
#include "hosts/terminal/terminal_pointer.h"
#include "hosts/terminal/terminal_session.h"
#include "pc/pixel_box.h"
#include "pc/vga.h"

namespace tivro::terminal {

// Where the image lies: from the terminal's top left corner, in its pixels.
struct PixelLayout {
  int cellWidth = 0;
  int cellHeight = 0;
  int imageWidth = 0;
  int imageHeight = 0;
  bool operator==(const PixelLayout&) const = default;
};

// Past eight times (5120x3840 pixels, an 8K text area) the image grows no
// more and lies in the top left corner: its pixels and their encoding cost
// tens of megabytes a frame beyond that.
inline constexpr int kLargestImageScale = 8;

// Where the screen goes as an image in a terminal of this size; nothing
// (zero sizes) where the terminal does not tell its pixels or has too few.
PixelLayout LayoutFor(const TerminalSize& size);

class PixelPainter {
 public:
  // kitty keeps every image it was sent: `mostPatches` are laid over the
  // screen, each deleting those it covers, and then the whole screen goes again.
  explicit PixelPainter(PixelProtocol protocol, std::size_t mostPatches = 64);
  PixelPainter(const PixelPainter&) = delete;
  PixelPainter& operator=(const PixelPainter&) = delete;

  std::string Update(const pc::ScreenImage& image, const TerminalSize& size);
  // The terminal shows something else now: the screen goes again in full.
  void Forget() { shown_.reset(); }
  // The images go from the terminal (kitty keeps them through a clearing).
  std::string Remove();

 private:
  // A box of the terminal's cells, counted in cells.
  using CellBox = pc::PixelBox;
  std::optional<CellBox> ChangedCells(const pc::ScreenImage& image,
                                      const PixelLayout& layout) const;
  using Palette = std::array<std::array<std::uint8_t, 3>, 16>;
  std::string Image(const pc::ScreenImage& image, const PixelLayout& layout, const CellBox& box);
  std::string KittyPatch(const IndexedPicture& picture, const Palette& palette, const CellBox& box);

  struct Patch {
    int id = 0;
    CellBox box;
  };

  PixelProtocol protocol_;
  std::size_t mostPatches_;
  std::optional<pc::ScreenImage> shown_;
  PixelLayout shownLayout_;
  std::vector<Patch> patches_;  // kitty's images, in the order they were laid
  int nextKittyId_ = 1;
};

}  // namespace tivro::terminal

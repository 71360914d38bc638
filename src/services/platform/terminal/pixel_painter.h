// The graphics screen as an image in the terminal (sixel, the kitty graphics
// protocol or iTerm2's, through libchafa): scaled to the terminal's pixels,
// by a whole number where the screen fits, and sent again only where it changed.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/platform/pc/vga.h"
#include "services/platform/terminal/terminal_capabilities.h"
#include "services/platform/terminal/terminal_pointer.h"
#include "services/platform/terminal/terminal_session.h"

struct ChafaTermInfo;

namespace tivro::pc {

// Where the image lies: from the terminal's top left corner, in its pixels.
struct PixelLayout {
  int cellWidth = 0;
  int cellHeight = 0;
  int imageWidth = 0;
  int imageHeight = 0;
  bool operator==(const PixelLayout&) const = default;
};

// Where the screen goes as an image in a terminal of this size; nothing
// (zero sizes) where the terminal does not tell its pixels.
PixelLayout LayoutFor(const TerminalSize& size);

class PixelPainter {
 public:
  explicit PixelPainter(PixelProtocol protocol);
  PixelPainter(const PixelPainter&) = delete;
  PixelPainter& operator=(const PixelPainter&) = delete;
  ~PixelPainter();

  std::string Update(const ScreenImage& image, const TerminalSize& size);
  void Forget() { shown_.reset(); }

 private:
  struct CellBox {
    int column = 0, row = 0, columns = 0, rows = 0;
  };
  std::optional<CellBox> ChangedCells(const ScreenImage& image, const PixelLayout& layout) const;
  using Palette = std::array<std::array<std::uint8_t, 3>, 16>;
  std::string Image(const ScreenImage& image, const PixelLayout& layout, const CellBox& box);
  // RGBA of the indices; with `only`, every other colour transparent.
  static std::vector<std::uint8_t> Rgba(const std::vector<std::uint8_t>& indices,
                                        const Palette& palette, std::optional<std::uint8_t> only);
  std::string Encoded(const std::vector<std::uint8_t>& rgba, int width, int height,
                      const CellBox& box);

  PixelProtocol protocol_;
  ChafaTermInfo* termInfo_ = nullptr;
  std::optional<ScreenImage> shown_;
  PixelLayout shownLayout_;
};

}  // namespace tivro::pc

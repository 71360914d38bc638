// The graphics screen as an image in the terminal (sixel, the kitty graphics
// protocol or iTerm2's, through libchafa): scaled to the terminal's pixels,
// by a whole number where the screen fits, and sent again only where it changed.
#pragma once

#include <optional>
#include <string>

#include "services/platform/terminal/terminal_capabilities.h"
#include "services/platform/terminal/terminal_pointer.h"
#include "services/platform/terminal/terminal_session.h"
#include "services/platform/vga.h"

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

// The last row stays free: an image that reached it would scroll the screen.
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
  std::string Image(const ScreenImage& image, const PixelLayout& layout, const CellBox& box);

  PixelProtocol protocol_;
  ChafaTermInfo* termInfo_ = nullptr;
  std::optional<ScreenImage> shown_;
  PixelLayout shownLayout_;
};

}  // namespace tivro::pc

#include "hosts/terminal/pixel_painter.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <vector>

#include "hosts/terminal/terminal_images.h"
#include "pc/changed_boxes.h"
#include "pc/whole_scale.h"

namespace tivro::terminal {

// Below the image: the row the cursor goes to after it, which must not
// scroll the screen, and one to spare.
constexpr int kFreeRows = 2;

PixelLayout LayoutFor(const TerminalSize& size) {
  PixelLayout layout;
  if (size.columns <= 0 || size.rows <= kFreeRows || size.pixelWidth <= 0 ||
      size.pixelHeight <= 0) {
    return layout;
  }
  layout.cellWidth = size.pixelWidth / size.columns;
  layout.cellHeight = size.pixelHeight / size.rows;
  const int width = layout.cellWidth * size.columns;
  const int height = layout.cellHeight * (size.rows - kFreeRows);
  // Only a whole scale shows every pixel as it is; a terminal too small for
  // that gets cells (a shrunk screen loses strokes of its letters).
  const int scale = std::min(pc::WholeScale(width, height), kLargestImageScale);
  if (scale < 1) return {};
  layout.imageWidth = pc::Vga::kWidth * scale;
  layout.imageHeight = pc::Vga::kHeight * scale;
  return layout;
}

PixelPainter::PixelPainter(PixelProtocol protocol, std::size_t mostPatches)
    : protocol_(protocol), mostPatches_(mostPatches) {}

std::string PixelPainter::Update(const pc::ScreenImage& image, const TerminalSize& size) {
  const PixelLayout layout = LayoutFor(size);
  if (layout.imageWidth <= 0 || layout.imageHeight <= 0) return {};
  if (shown_ && (shownLayout_ != layout || shown_->width != image.width ||
                 shown_->height != image.height || shown_->palette != image.palette)) {
    shown_.reset();
  }
  if (protocol_ == PixelProtocol::kKitty && patches_.size() >= mostPatches_) shown_.reset();
  std::string out;
  if (!shown_) {
    out = "\x1b[0m\x1b[2J";
    if (protocol_ == PixelProtocol::kKitty) out += KittyDeleteAll();
    patches_.clear();
  }
  const auto box = ChangedCells(image, layout);
  if (box) out += Image(image, layout, *box);
  shown_ = image;
  shownLayout_ = layout;
  return out;
}

std::string PixelPainter::Remove() {
  const bool kittyShows = protocol_ == PixelProtocol::kKitty && (shown_ || !patches_.empty());
  shown_.reset();
  patches_.clear();
  return kittyShows ? KittyDeleteAll() : "";
}

// The cells the changed pixels lie in; all of the image's cells when nothing is shown.
std::optional<PixelPainter::CellBox> PixelPainter::ChangedCells(const pc::ScreenImage& image,
                                                                const PixelLayout& layout) const {
  std::optional<pc::PixelBox> changed = pc::PixelBox{0, 0, image.width, image.height};
  if (shown_) changed = pc::ChangedBox(shown_->indices, image.indices, image.width, image.height);
  if (!changed) return std::nullopt;
  const long toX = layout.imageWidth, toY = layout.imageHeight;
  const int firstColumn = static_cast<int>(changed->left * toX / image.width / layout.cellWidth);
  const int firstRow = static_cast<int>(changed->top * toY / image.height / layout.cellHeight);
  const int endX = static_cast<int>((changed->right * toX + image.width - 1) / image.width);
  const int endY = static_cast<int>((changed->bottom * toY + image.height - 1) / image.height);
  const int endColumn = (endX + layout.cellWidth - 1) / layout.cellWidth;
  const int endRow = (endY + layout.cellHeight - 1) / layout.cellHeight;
  return CellBox{firstColumn, firstRow, endColumn, endRow};
}

// The box's terminal pixels, each the colour of the screen pixel it falls on
// (black past the image's edge), as one image placed at the box's first cell.
std::string PixelPainter::Image(const pc::ScreenImage& image, const PixelLayout& layout,
                                const CellBox& box) {
  // The image ends with the box's cells, also where that is no whole number
  // of sixel bands: a terminal may clear the cells an image touches (mlterm
  // does), and the part of a band past the box is left out of the image.
  const int width = box.Width() * layout.cellWidth;
  const int height = box.Height() * layout.cellHeight;
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(width) * height, 0);
  for (int y = 0; y < height; ++y) {
    const int terminalY = box.top * layout.cellHeight + y;
    for (int x = 0; x < width; ++x) {
      const int terminalX = box.left * layout.cellWidth + x;
      if (terminalX >= layout.imageWidth || terminalY >= layout.imageHeight) continue;
      const long screenX = static_cast<long>(terminalX) * image.width / layout.imageWidth;
      const long screenY = static_cast<long>(terminalY) * image.height / layout.imageHeight;
      indices[static_cast<std::size_t>(y) * width + x] =
          image.indices[screenY * image.width + screenX] & 15;
    }
  }
  const IndexedPicture picture{width, height, std::move(indices)};
  std::string out = fmt::format("\x1b[{};{}H", box.top + 1, box.left + 1);
  switch (protocol_) {
    case PixelProtocol::kKitty:
      out += KittyPatch(picture, image.palette, box);
      break;
    case PixelProtocol::kIterm2:
      out += Iterm2Image(picture, image.palette);
      break;
    default:
      out += SixelImage(picture, image.palette);
      break;
  }
  return out;
}

std::string PixelPainter::KittyPatch(const IndexedPicture& picture, const Palette& palette,
                                     const CellBox& box) {
  const int id = nextKittyId_++;
  std::string out = KittyImage(picture, palette, id);
  std::erase_if(patches_, [&](const Patch& patch) {
    const CellBox& old = patch.box;
    const bool covered = old.left >= box.left && old.top >= box.top && old.right <= box.right &&
                         old.bottom <= box.bottom;
    if (covered) out += KittyDelete(patch.id);
    return covered;
  });
  patches_.push_back({id, box});
  return out;
}

}  // namespace tivro::terminal

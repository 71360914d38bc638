#include "services/platform/terminal/pixel_painter.h"

#include <chafa.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <vector>

namespace tivro::pc {
namespace {

ChafaPixelMode ChafaModeOf(PixelProtocol protocol) {
  switch (protocol) {
    case PixelProtocol::kKitty:
      return CHAFA_PIXEL_MODE_KITTY;
    case PixelProtocol::kIterm2:
      return CHAFA_PIXEL_MODE_ITERM2;
    default:
      return CHAFA_PIXEL_MODE_SIXELS;
  }
}

// The terminal's sequences as libchafa knows them from the environment; a
// terminal that said it has sixels in its answer (xterm) gets theirs added.
ChafaTermInfo* TermInfoFor(PixelProtocol protocol) {
  gchar** environment = g_get_environ();
  ChafaTermInfo* info = chafa_term_db_detect(chafa_term_db_get_default(), environment);
  g_strfreev(environment);
  if (protocol == PixelProtocol::kSixel &&
      !chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS)) {
    chafa_term_info_set_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS, "\033P%1;%2;%3q", nullptr);
    chafa_term_info_set_seq(info, CHAFA_TERM_SEQ_END_SIXELS, "\033\\", nullptr);
  }
  return info;
}

}  // namespace

// Below the image: a row that a sixel image's last band may reach into, and
// the row the cursor goes to after it, which must not scroll the screen.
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
  const int scale = std::min(width / Vga::kWidth, height / Vga::kHeight);
  if (scale >= 1) {
    layout.imageWidth = Vga::kWidth * scale;
    layout.imageHeight = Vga::kHeight * scale;
  } else if (width * Vga::kHeight < height * Vga::kWidth) {
    layout.imageWidth = width;
    layout.imageHeight = width * Vga::kHeight / Vga::kWidth;
  } else {
    layout.imageHeight = height;
    layout.imageWidth = height * Vga::kWidth / Vga::kHeight;
  }
  return layout;
}

PixelPainter::PixelPainter(PixelProtocol protocol)
    : protocol_(protocol), termInfo_(TermInfoFor(protocol)) {}

PixelPainter::~PixelPainter() {
  chafa_term_info_unref(termInfo_);
}

std::string PixelPainter::Update(const ScreenImage& image, const TerminalSize& size) {
  const PixelLayout layout = LayoutFor(size);
  if (layout.imageWidth <= 0 || layout.imageHeight <= 0) return {};
  if (shown_ && (shownLayout_ != layout || shown_->width != image.width ||
                 shown_->height != image.height || shown_->palette != image.palette)) {
    shown_.reset();
  }
  std::string out = shown_ ? "" : "\x1b[0m\x1b[2J";
  const auto box = ChangedCells(image, layout);
  if (box) out += Image(image, layout, *box);
  shown_ = image;
  shownLayout_ = layout;
  return out;
}

// The cells the changed pixels lie in; all of the image's cells when nothing is shown.
std::optional<PixelPainter::CellBox> PixelPainter::ChangedCells(const ScreenImage& image,
                                                                const PixelLayout& layout) const {
  int left = image.width, top = image.height, right = -1, bottom = -1;
  if (!shown_) {
    left = top = 0;
    right = image.width - 1;
    bottom = image.height - 1;
  } else {
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const std::size_t k = static_cast<std::size_t>(y) * image.width + x;
        if (image.indices[k] == shown_->indices[k]) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    if (right < 0) return std::nullopt;
  }
  const long toX = layout.imageWidth, toY = layout.imageHeight;
  const int firstColumn = static_cast<int>(left * toX / image.width / layout.cellWidth);
  const int firstRow = static_cast<int>(top * toY / image.height / layout.cellHeight);
  const int endX = static_cast<int>(((right + 1) * toX + image.width - 1) / image.width);
  const int endY = static_cast<int>(((bottom + 1) * toY + image.height - 1) / image.height);
  const int lastColumn = (endX + layout.cellWidth - 1) / layout.cellWidth;
  const int lastRow = (endY + layout.cellHeight - 1) / layout.cellHeight;
  return CellBox{firstColumn, firstRow, lastColumn - firstColumn, lastRow - firstRow};
}

// The box's terminal pixels, each the colour of the screen pixel it falls on
// (black past the image's edge), as one image placed at the box's first cell.
std::string PixelPainter::Image(const ScreenImage& image, const PixelLayout& layout,
                                const CellBox& box) {
  constexpr int kSixelBand = 6;
  const bool sixel = protocol_ == PixelProtocol::kSixel;
  // A sixel image is a whole number of six-pixel bands tall: libchafa would
  // scale the picture to that and blur it, so the bands reach a little
  // further down and show what lies there.
  const int width = box.columns * layout.cellWidth;
  const int boxHeight = box.rows * layout.cellHeight;
  const int height = sixel ? (boxHeight + kSixelBand - 1) / kSixelBand * kSixelBand : boxHeight;
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(width) * height, 0);
  for (int y = 0; y < height; ++y) {
    const int terminalY = box.row * layout.cellHeight + y;
    for (int x = 0; x < width; ++x) {
      const int terminalX = box.column * layout.cellWidth + x;
      if (terminalX >= layout.imageWidth || terminalY >= layout.imageHeight) continue;
      const long screenX = static_cast<long>(terminalX) * image.width / layout.imageWidth;
      const long screenY = static_cast<long>(terminalY) * image.height / layout.imageHeight;
      indices[static_cast<std::size_t>(y) * width + x] =
          image.indices[screenY * image.width + screenX] & 15;
    }
  }
  const std::string place = fmt::format("\x1b[{};{}H", box.row + 1, box.column + 1);
  if (!sixel)
    return place + Encoded(Rgba(indices, image.palette, std::nullopt), width, height, box);
  // libchafa gives a sixel image a palette of averages over runs of pixels,
  // which blends the screen's colours: one image for each colour, the
  // others left transparent, keeps every colour exact.
  std::array<bool, 16> present{};
  for (const auto index : indices) present[index] = true;
  std::string out;
  for (std::uint8_t colour = 0; colour < 16; ++colour) {
    if (!present[colour]) continue;
    out += place;
    out += Encoded(Rgba(indices, image.palette, colour), width, height, box);
  }
  return out;
}

std::vector<std::uint8_t> PixelPainter::Rgba(const std::vector<std::uint8_t>& indices,
                                             const Palette& palette,
                                             std::optional<std::uint8_t> only) {
  std::vector<std::uint8_t> rgba(indices.size() * 4);
  for (std::size_t k = 0; k < indices.size(); ++k) {
    const auto& colour = palette[indices[k]];
    std::copy(colour.begin(), colour.end(), rgba.begin() + 4 * k);
    rgba[4 * k + 3] = !only || *only == indices[k] ? 255 : 0;
  }
  return rgba;
}

std::string PixelPainter::Encoded(const std::vector<std::uint8_t>& rgba, int width, int height,
                                  const CellBox& box) {
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  if (protocol_ == PixelProtocol::kSixel) {
    chafa_canvas_config_set_geometry(config, 1, 1);  // the terminal does not count its cells
    chafa_canvas_config_set_cell_geometry(config, width, height);
  } else {
    chafa_canvas_config_set_geometry(config, box.columns, box.rows);
    chafa_canvas_config_set_cell_geometry(config, width / box.columns, height / box.rows);
  }
  chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
  chafa_canvas_config_set_pixel_mode(config, ChafaModeOf(protocol_));
  chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
  ChafaCanvas* canvas = chafa_canvas_new(config);
  chafa_canvas_config_unref(config);
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), width, height,
                               width * 4);
  GString* printed = chafa_canvas_print(canvas, termInfo_);
  std::string out(printed->str, printed->len);
  g_string_free(printed, TRUE);
  chafa_canvas_unref(canvas);
  return out;
}

}  // namespace tivro::pc

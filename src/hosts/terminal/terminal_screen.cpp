#include "hosts/terminal/terminal_screen.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "hosts/terminal/pixel_painter.h"

namespace tivro::pc {
namespace {

constexpr std::string_view kClear = "\x1b[0m\x1b[2J";

PixelProtocol ProtocolToUse(const TerminalCapabilities& capabilities) {
  return capabilities.protocol == PixelProtocol::kNone ? PixelProtocol::kSixel
                                                       : capabilities.protocol;
}

int CellRows(const Vga& video) {
  return video.Mode() == VideoMode::kGraphics ? Vga::kGraphicsRows : Vga::kTextRows;
}

}  // namespace

TerminalScreen::TerminalScreen(const TerminalCapabilities& capabilities)
    : capabilities_(capabilities),
      renderer_(capabilities.symbols),
      painter_(capabilities.colours, TerminalCharset(capabilities.codeset)) {
  if (capabilities.Way() == ShowingWay::kPixels) {
    pixels_ = std::make_unique<PixelPainter>(ProtocolToUse(capabilities));
  }
  if (capabilities.Way() == ShowingWay::kText)
    text_ =
        std::make_unique<TextPainter>(capabilities.colours, TerminalCharset(capabilities.codeset));
}

TerminalScreen::~TerminalScreen() = default;

void TerminalScreen::DrawAllAgain() {
  shownGeneration_.reset();
  shownSize_.reset();
  painter_.Forget();
  if (pixels_) pixels_->Forget();
  if (text_) text_->Forget();
}

bool TerminalScreen::AsImage(const Vga& video, const TerminalSize& size) const {
  return video.Mode() == VideoMode::kGraphics && pixels_ && LayoutFor(size).imageWidth > 0;
}

bool TerminalScreen::Fits(const Vga& video, const TerminalSize& size) const {
  return AsImage(video, size) ||
         (size.columns >= Vga::kTextColumns && size.rows >= CellRows(video));
}

std::string TerminalScreen::Update(const Vga& video, const TerminalSize& size,
                                   const ScreenNotes& notes) {
  if (shownSize_ != size) DrawAllAgain();
  if (shownGeneration_ == video.Generation()) {
    return text_ && !noticeShown_ ? text_->MoveCursor(notes.Focus()) : std::string{};
  }
  shownGeneration_ = video.Generation();
  shownSize_ = size;
  const bool graphics = video.Mode() == VideoMode::kGraphics;
  const bool asImage = AsImage(video, size);
  if (!Fits(video, size)) return Notice(size, Vga::kTextColumns, CellRows(video));
  noticeShown_ = false;
  // Each way clears the terminal when it draws anew, as after the other way.
  if (asImage) {
    painter_.Forget();
    return pixels_->Update(video.Render(), size);
  }
  const std::string removed = pixels_ ? pixels_->Remove() : "";
  if (text_) {
    const CellGrid grid = graphics ? textRenderer_.Graphics(video.Render(), notes.Pictures())
                                   : TextRenderer::Text(video);
    return removed + text_->Update(grid, notes.Focus());
  }
  const CellGrid grid = graphics ? renderer_.Graphics(video.Render()) : CellRenderer::Text(video);
  return removed + painter_.Update(grid);
}

// The German message, centred, in as many lines as the width needs.
std::string TerminalScreen::Notice(const TerminalSize& size, int columns, int rows) {
  painter_.Forget();
  const std::string removed = pixels_ ? pixels_->Remove() : "";
  if (text_) text_->Forget();
  if (noticeShown_) return removed;
  noticeShown_ = true;
  const std::array<std::string, 3> lines = {
      "Das Terminal ist zu klein.",
      fmt::format("Bitte auf mindestens {}\u00d7{} Zeichen", columns, rows),
      "vergr\u00f6\u00dfern.",
  };
  std::string out = removed + std::string(kClear);
  const int top = std::max(1, (size.rows - static_cast<int>(lines.size())) / 2 + 1);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const int length = static_cast<int>(
        std::count_if(lines[k].begin(), lines[k].end(), [](char c) { return (c & 0xC0) != 0x80; }));
    const int left = std::max(1, (size.columns - length) / 2 + 1);
    out += fmt::format("\x1b[{};{}H{}", top + static_cast<int>(k), left,
                       TerminalCharset(capabilities_.codeset).FromUtf8(lines[k]));
  }
  return out;
}

PointerGeometry TerminalScreen::Pointer(const TerminalSize& size) const {
  PointerGeometry geometry;
  geometry.pixelReports = capabilities_.pixelMouse && size.pixelWidth > 0;
  const PixelLayout layout = LayoutFor(size);
  if (pixels_ && layout.imageWidth > 0) {
    geometry.cellWidth = layout.cellWidth;
    geometry.cellHeight = layout.cellHeight;
    geometry.screenWidth = layout.imageWidth;
    geometry.screenHeight = layout.imageHeight;
    return geometry;
  }
  if (size.pixelWidth > 0 && size.columns > 0 && size.rows > 0) {
    geometry.cellWidth = size.pixelWidth / size.columns;
    geometry.cellHeight = size.pixelHeight / size.rows;
  } else {
    geometry.pixelReports = false;
  }
  geometry.screenWidth = geometry.cellWidth * Vga::kTextColumns;
  geometry.screenHeight = geometry.cellHeight * Vga::kGraphicsRows;
  return geometry;
}

}  // namespace tivro::pc

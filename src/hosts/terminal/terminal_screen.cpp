/*
 * Works out the bytes that bring the terminal up to date with the emulated VGA screen. Update
 * chooses between sending nothing, moving only the cursor, sending an image and sending cells; the
 * drawing itself is left to way_, and the result is returned as a string for the caller to send.
 * Shown folds rows away to fit the window and puts up a notice where even that fails. The folding
 * it stores in shownRows_ is what cursor placement and mouse geometry later rely on, so both
 * follow the last drawn screen.
 */
#include "hosts/terminal/terminal_screen.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "hosts/terminal/charset_cells.h"
#include "hosts/terminal/row_folding.h"

namespace tivro::terminal {
namespace {

constexpr std::string_view kClear = "\x1b[0m\x1b[2J";
constexpr const char* kEscapeLeaves = "ESC beendet das Programm.";

int CellRows(const pc::Vga& video) {
  return video.Mode() == pc::VideoMode::kGraphics ? pc::Vga::kGraphicsRows : pc::Vga::kTextRows;
}

}  // namespace

TerminalScreen::TerminalScreen(const TerminalCapabilities& capabilities)
    : capabilities_(capabilities),
      charset_(capabilities.codeset, capabilities.lineDrawing),
      way_(ScreenWayFor(capabilities)) {}

TerminalScreen::~TerminalScreen() = default;

// With no generation stored, the comparison in Update cannot match, so the next drawing call goes
// through in full even if the video has not changed.
void TerminalScreen::DrawAllAgain() {
  shownGeneration_.reset();
  shownSize_.reset();
  way_->Forget();
}

bool TerminalScreen::AsImage(const pc::Vga& video, const TerminalSize& size) const {
  return video.Mode() == pc::VideoMode::kGraphics && way_->ImageLayout(size);
}

// As cells or text, the rows with text of the screen last drawn must fit.
bool TerminalScreen::Fits(const pc::Vga& video, const TerminalSize& size) const {
  // Until a screen has been drawn as cells no text rows are counted, and the full height of the
  // video mode is required.
  return AsImage(video, size) || (size.columns >= pc::Vga::kTextColumns &&
                                  size.rows >= rowsWithText_.value_or(CellRows(video)));
}

std::string TerminalScreen::Update(const pc::Vga& video, const TerminalSize& size,
                                   const pc::ScreenNotes& notes) {
  if (shownSize_ != size) DrawAllAgain();
  // Leaves before the generation is recorded, so the skipped picture still counts as new at the
  // next call.
  if (notes.Passing() && !way_->ShowsPassingLooks()) return {};
  // Same picture: at most the cursor moves, and not even that while the notice covers the screen.
  if (shownGeneration_ == video.Generation()) {
    return noticeShown_ ? std::string{}
                        : way_->Cursor(FoldedFocus(way_->Focus(notes)), notes.Typing());
  }
  shownGeneration_ = video.Generation();
  shownSize_ = size;
  if (AsImage(video, size)) {
    noticeShown_ = false;
    // An image is not folded. The empty list also makes the next cell screen with rows to show
    // count as refolded, so its cells are sent afresh.
    shownRows_.clear();
    return way_->Image(video.Render(), size);
  }
  const CellGrid grid = way_->Grid(video, notes);
  return Shown(grid, size, way_->Focus(notes), notes.Typing());
}

std::string TerminalScreen::Shown(const CellGrid& grid, const TerminalSize& size,
                                  const std::optional<pc::TextPosition>& focus, bool typing) {
  // Stored before the size check, as Fits needs the count also when only the notice is shown.
  rowsWithText_ = RowsWithText(grid);
  const auto rows = RowsToShow(grid, size.rows);
  if (!rows || size.columns < grid.columns) {
    shownRows_.clear();
    // A screen without text would otherwise ask for 0 rows.
    return Notice(size, grid.columns, std::max(*rowsWithText_, 1));
  }
  noticeShown_ = false;
  const bool refolded = *rows != shownRows_;
  shownRows_ = *rows;
  // After a change of folding a terminal row stands for another screen row, so the cells
  // remembered for it no longer compare.
  if (refolded) way_->ForgetCells();
  const std::string removed = way_->Remove();
  CellGrid shown = ShownRows(grid, shownRows_);
  FitToCharset(shown, charset_);
  return removed + way_->Cells(shown, FoldedFocus(focus), typing);
}

std::optional<pc::TextPosition> TerminalScreen::FoldedFocus(
    const std::optional<pc::TextPosition>& focus) const {
  if (!focus) return focus;
  // Positions count from 1 and the row list from 0: row 10 is looked up as 9, and an answer of 7
  // becomes row 8. Needs shownRows_ to be current.
  return pc::TextPosition{TerminalRowOf(shownRows_, focus->row - 1) + 1, focus->column};
}

// The German message, centred, in as many lines as the width needs.
std::string TerminalScreen::Notice(const TerminalSize& size, int columns, int rows) {
  way_->ForgetCells();
  const std::string removed = way_->Remove();
  // While the window stays too small, new pictures do not send the text again; drawing cells or an
  // image clears the flag.
  if (noticeShown_) return removed;
  noticeShown_ = true;
  const std::array<std::string, 4> lines = {
      "Das Terminal ist zu klein.",
      fmt::format("Bitte auf mindestens {}\u00d7{} Zeichen", columns, rows),
      "vergr\u00f6\u00dfern.",
      kEscapeLeaves,
  };
  std::string out = removed + std::string(kClear);
  // Cursor addresses start at 1: 24 rows give (24 - 4) / 2 + 1 = 11, while a window lower than the
  // text starts at 1.
  const int top = std::max(1, (size.rows - static_cast<int>(lines.size())) / 2 + 1);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    // In UTF-8 a character is its first byte; in the other sets every byte.
    const std::string text = charset_.FromUtf8(lines[k]);
    // "vergrößern." is 13 bytes in UTF-8 but 11 characters; counting bytes would push it left of
    // the centre.
    const int length = static_cast<int>(std::count_if(
        text.begin(), text.end(), [&](char c) { return !charset_.Utf8() || (c & 0xC0) != 0x80; }));
    const int left = std::max(1, (size.columns - length) / 2 + 1);
    out += fmt::format("\x1b[{};{}H{}", top + static_cast<int>(k), left, text);
  }
  return out;
}

PointerGeometry TerminalScreen::Pointer(const TerminalSize& size) const {
  PointerGeometry geometry;
  geometry.pixelReports = capabilities_.pixelMouse && size.pixelWidth > 0;
  // The image has its own cell and image size, and rows stays empty because nothing is folded.
  if (const auto layout = way_->ImageLayout(size)) {
    geometry.cellWidth = layout->cellWidth;
    geometry.cellHeight = layout->cellHeight;
    geometry.screenWidth = layout->imageWidth;
    geometry.screenHeight = layout->imageHeight;
    return geometry;
  }
  if (size.pixelWidth > 0 && size.columns > 0 && size.rows > 0) {
    // Rounds down: 1000 pixels over 81 columns make 12. The screen's span below is built from this
    // rounded cell, not from the window's width.
    geometry.cellWidth = size.pixelWidth / size.columns;
    geometry.cellHeight = size.pixelHeight / size.rows;
  } else {
    // Without a pixel size the default cell stays, and reports are read as cells.
    geometry.pixelReports = false;
  }
  geometry.screenWidth = geometry.cellWidth * pc::Vga::kTextColumns;
  geometry.screenHeight = geometry.cellHeight * pc::Vga::kGraphicsRows;
  geometry.rows = shownRows_;
  return geometry;
}

}  // namespace tivro::terminal

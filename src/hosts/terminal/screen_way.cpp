#include "hosts/terminal/screen_way.h"

#include "hosts/terminal/cell_painter.h"
#include "hosts/terminal/cell_renderer.h"
#include "hosts/terminal/text_painter.h"
#include "hosts/terminal/text_renderer.h"

namespace tivro::terminal {
namespace {

bool Graphics(const pc::Vga& video) {
  return video.Mode() == pc::VideoMode::kGraphics;
}

class CellsWay : public ScreenWay {
 public:
  explicit CellsWay(const TerminalCapabilities& capabilities)
      : renderer_(capabilities.Symbols()),
        painter_(capabilities.colours,
                 TerminalCharset(capabilities.codeset, capabilities.lineDrawing)) {}

  CellGrid Grid(const pc::Vga& video, const pc::ScreenNotes& notes) override {
    return Graphics(video) ? renderer_.Graphics(video.Render(), notes.Pictures())
                           : CellRenderer::Text(video);
  }
  std::string Cells(const CellGrid& shown, const std::optional<pc::TextPosition>&, bool) override {
    return painter_.Update(shown);
  }
  void ForgetCells() override { painter_.Forget(); }

 private:
  CellRenderer renderer_;
  CellPainter painter_;
};

// The graphics screen as an image where the terminal holds it at a whole
// scale; the text mode, and a terminal too small, in cells.
class PixelsWay : public ScreenWay {
 public:
  explicit PixelsWay(const TerminalCapabilities& capabilities)
      : cells_(capabilities),
        pixels_(capabilities.protocol == PixelProtocol::kNone ? PixelProtocol::kSixel
                                                              : capabilities.protocol,
                capabilities.traits.imagePatches) {}

  std::optional<PixelLayout> ImageLayout(const TerminalSize& size) const override {
    const PixelLayout layout = LayoutFor(size);
    if (layout.imageWidth <= 0) return std::nullopt;
    return layout;
  }
  // The image clears the terminal when it draws anew, as the cells do.
  std::string Image(const pc::ScreenImage& image, const TerminalSize& size) override {
    cells_.ForgetCells();
    return pixels_.Update(image, size);
  }
  CellGrid Grid(const pc::Vga& video, const pc::ScreenNotes& notes) override {
    return cells_.Grid(video, notes);
  }
  std::string Cells(const CellGrid& shown, const std::optional<pc::TextPosition>& focus,
                    bool typing) override {
    return cells_.Cells(shown, focus, typing);
  }
  std::string Remove() override { return pixels_.Remove(); }
  void ForgetCells() override { cells_.ForgetCells(); }
  void Forget() override {
    cells_.Forget();
    pixels_.Forget();
  }

 private:
  CellsWay cells_;
  PixelPainter pixels_;
};

// Plain text for a screen reader: the words, and the cursor where the user is.
class TextWay : public ScreenWay {
 public:
  // Text means the same without colours; the cells would not. VTE's text
  // is read over AT-SPI: there the user's row goes in two steps.
  explicit TextWay(const TerminalCapabilities& capabilities)
      : painter_(capabilities.noColour ? ColourDepth::kNone : capabilities.colours,
                 TerminalCharset(capabilities.codeset, capabilities.lineDrawing),
                 capabilities.kind == TerminalKind::kVte) {}

  CellGrid Grid(const pc::Vga& video, const pc::ScreenNotes& notes) override {
    if (!Graphics(video)) return TextRenderer::Text(video);
    CellGrid grid = renderer_.Graphics(video.Render(), notes.Pictures());
    TextRenderer::LeaveOutLeftovers(grid, notes.WrapLeftovers());
    wholeTexts_ = TextRenderer::PutRunOvers(grid, notes.RunOvers());
    return grid;
  }
  // In a text that runs over, the user is where it stands whole: the caret
  // of a long value is on the line below, where the reader hears the text.
  std::optional<pc::TextPosition> Focus(const pc::ScreenNotes& notes) const override {
    const auto focus = notes.Focus();
    if (!focus) return focus;
    for (const auto& [cut, whole] : wholeTexts_) {
      if (focus->row == cut.row && focus->column >= cut.column)
        return pc::TextPosition{whole.row, whole.column + focus->column - cut.column};
    }
    return focus;
  }
  bool ShowsPassingLooks() const override { return false; }
  std::string Cells(const CellGrid& shown, const std::optional<pc::TextPosition>& focus,
                    bool typing) override {
    return painter_.Update(shown, focus, typing);
  }
  std::string Cursor(const std::optional<pc::TextPosition>& focus, bool typing) override {
    return painter_.MoveCursor(focus, typing);
  }
  std::string SecondStep() override { return painter_.TakeSecondStep(); }
  void ForgetCells() override { painter_.Forget(); }

 private:
  TextRenderer renderer_;
  TextPainter painter_;
  // Where each text that runs over begins on its row, and where it stands whole.
  std::vector<TextRenderer::WholeText> wholeTexts_;
};

}  // namespace

std::unique_ptr<ScreenWay> ScreenWayFor(const TerminalCapabilities& capabilities) {
  switch (capabilities.Way()) {
    case ShowingWay::kPixels:
      return std::make_unique<PixelsWay>(capabilities);
    case ShowingWay::kText:
      return std::make_unique<TextWay>(capabilities);
    case ShowingWay::kCells:
      break;
  }
  return std::make_unique<CellsWay>(capabilities);
}

}  // namespace tivro::terminal

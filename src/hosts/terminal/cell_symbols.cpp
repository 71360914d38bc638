/*
 * Has libchafa choose a symbol and two colours for one cell at a time. The constructor fixes the
 * allowed symbols and the cell size in a canvas that lives as long as the object; each Pick draws
 * over it and reads the result back, so calls on one object must not overlap.
 */
#include "hosts/terminal/cell_symbols.h"

#include <chafa.h>

#include "hosts/terminal/glyph_matcher.h"

namespace tivro::terminal {
namespace {

// The bytes are red, green, blue from bit 16 down: 0xAA5500 gives AA, 55, 00. The casts drop the
// higher bits.
CellColour Unpacked(guint32 packed) {
  return {static_cast<std::uint8_t>(packed >> 16), static_cast<std::uint8_t>(packed >> 8),
          static_cast<std::uint8_t>(packed)};
}

ChafaSymbolTags TagsOf(SymbolSet set) {
  switch (set) {
    case SymbolSet::kSextants:
      return static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID |
                                          CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SEXTANT);
    case SymbolSet::kQuadrants:
      return static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID |
                                          CHAFA_SYMBOL_TAG_HALF | CHAFA_SYMBOL_TAG_QUAD);
    case SymbolSet::kHalfBlocks:
      return static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID |
                                          CHAFA_SYMBOL_TAG_HALF);
    case SymbolSet::kAscii:
      return static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_ASCII);
  }
  // Reached only by a value outside the enum, which gets blanks alone.
  return CHAFA_SYMBOL_TAG_SPACE;
}

}  // namespace

// One canvas of one cell, used for every cell in turn: each cell's symbol
// depends on its own pixels only, and a cell is all that changes on a key.
CellSymbols::CellSymbols(SymbolSet set) {
  // A single cell leaves nothing to divide among threads.
  chafa_set_n_threads(1);
  ChafaSymbolMap* symbols = chafa_symbol_map_new();
  chafa_symbol_map_add_by_tags(symbols, TagsOf(set));
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, 1, 1);
  chafa_canvas_config_set_cell_geometry(config, GlyphMatcher::kCellWidth,
                                        GlyphMatcher::kCellHeight);
  chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
  chafa_canvas_config_set_symbol_map(config, symbols);
  chafa_canvas_config_set_work_factor(config, 1.0f);
  // Without preprocessing or dithering the colours are matched as they were drawn.
  chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
  chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  chafa_canvas_config_set_color_extractor(config, CHAFA_COLOR_EXTRACTOR_MEDIAN);
  canvas_ = chafa_canvas_new(config);
  // The canvas keeps what it needs of the configuration, so both references made here can go.
  chafa_canvas_config_unref(config);
  chafa_symbol_map_unref(symbols);
}

CellSymbols::~CellSymbols() {
  chafa_canvas_unref(canvas_);
}

TerminalCell CellSymbols::Pick(const std::uint8_t* rgb, int stride) {
  // Every pixel is replaced, so nothing of the cell before shows through.
  chafa_canvas_draw_all_pixels(canvas_, CHAFA_PIXEL_RGB8, rgb, GlyphMatcher::kCellWidth,
                               GlyphMatcher::kCellHeight, stride);
  TerminalCell cell;
  cell.symbol = chafa_canvas_get_char_at(canvas_, 0, 0);
  gint ink = 0;
  gint paper = 0;
  chafa_canvas_get_colors_at(canvas_, 0, 0, &ink, &paper);
  cell.ink = Unpacked(static_cast<guint32>(ink));
  cell.paper = Unpacked(static_cast<guint32>(paper));
  return cell;
}

}  // namespace tivro::terminal

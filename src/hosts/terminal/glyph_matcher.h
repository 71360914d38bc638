// Which character of the VGA font a text cell of the graphics screen shows:
// a cell whose 8x16 pixels hold exactly one glyph in two colours is that
// glyph, so that the terminal can show it as real text.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "pc/vga.h"

namespace tivro::terminal {

struct GlyphMatch {
  std::uint8_t character = ' ';  // code page 437
  std::uint8_t ink = 0;          // colour index of the glyph's pixels
  std::uint8_t paper = 0;        // colour index of the others
  bool underlined = false;       // a line filled the glyph's empty bottom row
};

class GlyphMatcher {
 public:
  static constexpr int kCellWidth = pc::Vga::kCellWidth;
  static constexpr int kCellHeight = pc::Vga::kCellHeight;

  GlyphMatcher();

  // `pixels` are the cell's colour indices, `stride` apart from row to row.
  // Nothing when the cell holds more than two colours or no glyph's shape.
  std::optional<GlyphMatch> Match(const std::uint8_t* pixels, int stride) const;

 private:
  using Pattern = std::array<std::uint8_t, kCellHeight>;  // one byte a row, leftmost bit first
  struct PatternHash {
    std::size_t operator()(const Pattern& pattern) const;
  };
  std::optional<std::uint8_t> Glyph(const Pattern& pattern) const;
  std::optional<GlyphMatch> MatchInks(const Pattern& pattern, std::uint8_t ink,
                                      std::uint8_t paper) const;

  std::unordered_map<Pattern, std::uint8_t, PatternHash> glyphs_;
};

}  // namespace tivro::terminal

#include "hosts/terminal/glyph_matcher.h"

#include <bit>
#include <functional>
#include <string_view>

#include "pc/vga.h"

namespace tivro::terminal {
namespace {

constexpr int kBottomRow = GlyphMatcher::kCellHeight - 1;

int InkPixels(const std::array<std::uint8_t, GlyphMatcher::kCellHeight>& pattern) {
  int count = 0;
  for (const auto row : pattern) count += std::popcount(row);
  return count;
}

}  // namespace

std::size_t GlyphMatcher::PatternHash::operator()(const Pattern& pattern) const {
  return std::hash<std::string_view>{}(
      std::string_view(reinterpret_cast<const char*>(pattern.data()), pattern.size()));
}

// Characters that look alike (the blanks 0, 32 and 255) are shown as the
// first that prints: text before the graphics, the control glyphs last.
GlyphMatcher::GlyphMatcher() {
  const auto& font = pc::VgaFont();
  auto add = [&](int character) {
    Pattern pattern{};
    for (int row = 0; row < kCellHeight; ++row) pattern[row] = font[character * kCellHeight + row];
    glyphs_.emplace(pattern, static_cast<std::uint8_t>(character));
  };
  for (int character = 32; character < 127; ++character) add(character);
  for (int character = 128; character < 255; ++character) add(character);
  for (int character = 1; character < 32; ++character) add(character);
  add(127);
}

std::optional<std::uint8_t> GlyphMatcher::Glyph(const Pattern& pattern) const {
  const auto found = glyphs_.find(pattern);
  if (found == glyphs_.end()) return std::nullopt;
  return found->second;
}

// The glyph itself, or a glyph with nothing in its bottom row underlined by a
// line of its own colour (the hot key of a button).
std::optional<GlyphMatch> GlyphMatcher::MatchInks(const Pattern& pattern, std::uint8_t ink,
                                                  std::uint8_t paper) const {
  if (const auto character = Glyph(pattern)) return GlyphMatch{*character, ink, paper, false};
  if (pattern[kBottomRow] != 0xFF) return std::nullopt;
  Pattern above = pattern;
  above[kBottomRow] = 0;
  if (const auto character = Glyph(above)) return GlyphMatch{*character, ink, paper, true};
  return std::nullopt;
}

std::optional<GlyphMatch> GlyphMatcher::Match(const std::uint8_t* pixels, int stride) const {
  const std::uint8_t first = pixels[0];
  std::optional<std::uint8_t> second;
  Pattern pattern{};  // set where a pixel has the first colour
  for (int y = 0; y < kCellHeight; ++y) {
    const std::uint8_t* row = pixels + y * stride;
    for (int x = 0; x < kCellWidth; ++x) {
      if (row[x] == first) {
        pattern[y] |= static_cast<std::uint8_t>(0x80 >> x);
      } else if (!second) {
        second = row[x];
      } else if (row[x] != *second) {
        return std::nullopt;
      }
    }
  }
  if (!second) return GlyphMatch{' ', first, first, false};
  Pattern inverse{};
  for (int y = 0; y < kCellHeight; ++y) inverse[y] = static_cast<std::uint8_t>(~pattern[y]);
  // Where both ways read as a glyph (the half blocks), the one with less ink.
  const bool firstIsInk = InkPixels(pattern) <= InkPixels(inverse);
  const auto preferred =
      firstIsInk ? MatchInks(pattern, first, *second) : MatchInks(inverse, *second, first);
  if (preferred) return preferred;
  return firstIsInk ? MatchInks(inverse, *second, first) : MatchInks(pattern, first, *second);
}

}  // namespace tivro::terminal

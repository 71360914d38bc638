// Where two pictures differ: the one box around every change, and the boxes
// of the runs of changed rows that a host draws.
#include "pc/changed_boxes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace tivro::pc {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// A picture whose every pixel differs from its neighbours.
std::vector<std::uint8_t> Pattern(int width, int height) {
  std::vector<std::uint8_t> picture(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<std::uint8_t>(i % 13);
  return picture;
}

struct Pixel {
  int x, y;
};

TEST(ChangedBoxes, TheBoxAroundEveryChangeOfAScreen) {
  const std::vector<std::uint8_t> before = Pattern(kWidth, kHeight);
  const PixelBox all{0, 0, kWidth, kHeight};
  const struct {
    const char* name;
    std::vector<Pixel> changed;  // empty with `whole` false: the same picture
    bool whole;
    std::optional<PixelBox> box;
    int rowRuns;
  } cases[] = {
      {"identical", {}, false, std::nullopt, 0},
      {"top left", {{0, 0}}, false, PixelBox{0, 0, 1, 1}, 1},
      {"bottom right", {{639, 479}}, false, PixelBox{639, 479, 640, 480}, 1},
      {"two far pixels", {{5, 0}, {600, 470}}, false, PixelBox{5, 0, 601, 471}, 2},
      {"full change", {}, true, all, 1},
  };
  for (const auto& c : cases) {
    std::vector<std::uint8_t> after = before;
    for (const Pixel pixel : c.changed) {
      after[static_cast<std::size_t>(pixel.y) * kWidth + pixel.x] ^= 0x0F;
    }
    if (c.whole) {
      for (std::uint8_t& index : after) index ^= 0x0F;
    }
    EXPECT_EQ(ChangedBox(before, after, kWidth, kHeight), c.box) << c.name;
    const std::vector<PixelBox> runs = ChangedBoxes(before, after, kWidth, kHeight);
    EXPECT_EQ(static_cast<int>(runs.size()), c.rowRuns) << c.name;
    PixelBox spanned;
    for (const PixelBox& run : runs) spanned = Spanning(spanned, run);
    EXPECT_EQ(spanned, c.box.value_or(PixelBox{})) << c.name;
  }
}

// One box for each run of changed rows, holding every changed pixel of it.
TEST(ChangedBoxes, HoldEveryChangedPixelRunByRun) {
  const std::vector<std::uint8_t> before = Pattern(8, 6);
  EXPECT_TRUE(ChangedBoxes(before, before, 8, 6).empty());
  const struct {
    std::vector<int> changed;  // pixel numbers
    std::vector<PixelBox> boxes;
  } cases[] = {
      {{0}, {{0, 0, 1, 1}}},
      {{47}, {{7, 5, 8, 6}}},
      {{10, 17}, {{1, 1, 3, 3}}},                // (2, 1) and (1, 2): rows next to each other
      {{10, 33}, {{2, 1, 3, 2}, {1, 4, 2, 5}}},  // (2, 1) and (1, 4): rows apart
  };
  for (const auto& [changed, boxes] : cases) {
    std::vector<std::uint8_t> after = before;
    for (const int pixel : changed) after[static_cast<std::size_t>(pixel)] ^= 0x0F;
    EXPECT_EQ(ChangedBoxes(before, after, 8, 6), boxes) << changed.front();
  }
}

}  // namespace
}  // namespace tivro::pc

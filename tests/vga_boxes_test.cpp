// Box lists and texts on their own background take short cuts; each must give
// the pixels of the plain calls made one after the other.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "services/platform/vga.h"

namespace tivro::pc {
namespace {

struct Drawn {
  bool line;
  double x1, y1, x2, y2;
  int colour;
};

void DrawPlainly(Vga& vga, const std::vector<Drawn>& items) {
  for (const Drawn& item : items) {
    if (item.line) {
      vga.Line(item.x1, item.y1, item.x2, item.y2, item.colour);
    } else {
      vga.FillBox(item.x1, item.y1, item.x2, item.y2, item.colour);
    }
  }
}

void DrawAsList(Vga& vga, const std::vector<Drawn>& items, bool whole) {
  BoxList list;
  for (const Drawn& item : items) {
    if (whole && item.line) {
      list.Line(static_cast<int>(item.x1), static_cast<int>(item.y1), static_cast<int>(item.x2),
                static_cast<int>(item.y2), item.colour);
    } else if (whole) {
      list.FillBox(static_cast<int>(item.x1), static_cast<int>(item.y1), static_cast<int>(item.x2),
                   static_cast<int>(item.y2), item.colour);
    } else if (item.line) {
      list.Line(item.x1, item.y1, item.x2, item.y2, item.colour);
    } else {
      list.FillBox(item.x1, item.y1, item.x2, item.y2, item.colour);
    }
  }
  vga.DrawBoxes(list);
}

// Lists of the kinds the short cuts are made for, and of the kinds they must
// leave alone: panels with and without a body under their rings, seen again
// elsewhere and partly off the screen; tall ones, with and without columns
// left uncovered; slanted lines, half pixels and coordinates past 16 bits.
// The same shape comes back elsewhere, as drawn before or with one colour changed.
class ListMaker {
 public:
  explicit ListMaker(unsigned seed) : random_(seed) {}

  std::vector<Drawn> Next() {
    if (!made_.empty() && Chance(3)) {
      std::vector<Drawn> again = Shifted(made_[Below(made_.size())]);
      if (Chance(2)) again[Below(again.size())].colour ^= 8;  // the same shape, one box recoloured
      return again;
    }
    std::vector<Drawn> items = Chance(2) ? Panel() : Scattered();
    if (Chance(12))
      items.push_back({true, Coordinate(), Coordinate(), Coordinate(), Coordinate(), 5});
    if (Chance(12)) items.back().x1 += 0.5;
    if (Chance(20)) items.push_back({false, -40000, 3, 40000, 7, 9});
    made_.push_back(items);
    return items;
  }

 private:
  bool Chance(int oneIn) { return Below(oneIn) == 0; }
  std::size_t Below(std::size_t bound) {
    return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random_);
  }
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  double Coordinate() { return Between(-20, 660); }
  int Colour() { return Between(0, 15); }

  // A rectangle's rings from the outside in, a face, and perhaps a body first.
  std::vector<Drawn> Panel() {
    const int tall = Chance(3) ? Between(24, 480) : Between(2, 40);
    const bool screenWide = Chance(4);
    const int wide = screenWide ? 640 + Between(-1, 0) : Between(2, 320);
    const double l = screenWide ? 0 : Between(-10, 600);
    const double t = Chance(4) ? 0 : Between(-10, 460);
    const double r = l + wide;
    const double b = t + tall;
    std::vector<Drawn> items;
    if (Chance(2)) items.push_back({false, r, b, l, t, Colour()});
    const int rings = Between(0, 5);
    for (int i = 0; i < rings; ++i) {
      items.push_back({true, l + i, t + i, l + i, b - i, Colour()});
      items.push_back({true, r - i, t + i, l + i, t + i, Colour()});
      items.push_back({true, r - i, b - i, r - i, t + i, Colour()});
      items.push_back({true, r - i, b - i, l + i, b - i, Colour()});
    }
    const int gap = Chance(3) ? 1 : 0;  // a column or row the face leaves uncovered
    items.push_back({false, l + rings + gap, t + rings, r - rings, b - rings, Colour()});
    return items;
  }

  std::vector<Drawn> Scattered() {
    std::vector<Drawn> items(Between(1, 12));
    for (Drawn& item : items) {
      item = {Chance(2), Coordinate(), Coordinate(), Coordinate(), Coordinate(), Colour()};
      if (item.line && Chance(2)) item.y2 = item.y1;  // along a row
    }
    return items;
  }

  std::vector<Drawn> Shifted(std::vector<Drawn> items) {
    const double dx = Between(-300, 300);
    const double dy = Between(-200, 200);
    for (Drawn& item : items) {
      item.x1 += dx;
      item.x2 += dx;
      item.y1 += dy;
      item.y2 += dy;
    }
    return items;
  }

  std::mt19937 random_;
  std::vector<std::vector<Drawn>> made_;
};

// The maker's lists drawn two ways on two screens, compared after each list.
template <typename Way, typename OtherWay>
void ExpectTheSameScreens(unsigned seed, int lists, Way way, OtherWay otherWay) {
  Vga one;
  Vga other;
  one.SetMode(VideoMode::kGraphics);
  other.SetMode(VideoMode::kGraphics);
  ListMaker maker(seed);
  for (int k = 0; k < lists; ++k) {
    const std::vector<Drawn> items = maker.Next();
    way(one, items);
    otherWay(other, items);
    ASSERT_TRUE(one.Framebuffer() == other.Framebuffer()) << "list " << k;
  }
}

TEST(BoxLists, GiveThePixelsOfTheirBoxesDrawnOneAfterTheOther) {
  ExpectTheSameScreens(20261220, 1500, DrawPlainly, [](Vga& vga, const std::vector<Drawn>& items) {
    DrawAsList(vga, items, false);
  });
}

TEST(BoxLists, WholeCoordinatesGiveTheSamePixelsAsRoundedOnes) {
  const auto whole = [](std::vector<Drawn> items) {
    for (Drawn& item : items) item.x1 = static_cast<int>(item.x1);
    return items;
  };
  ExpectTheSameScreens(
      7, 300,
      [&](Vga& vga, const std::vector<Drawn>& items) { DrawAsList(vga, whole(items), false); },
      [&](Vga& vga, const std::vector<Drawn>& items) { DrawAsList(vga, whole(items), true); });
}

struct TextCase {
  const char* name;
  double x1, y1, x2, y2;  // the box
  int background;
  WriteStringCall call;
};

// Each case either takes the short cut or must fall back to the two calls.
TEST(TextOnItsBackground, GivesTheBoxFilledAndThenTheStringWritten) {
  const std::string text = "Pfad f\x81r Arbeitsverzeichnis";
  const auto call = [&](std::uint8_t al, std::uint8_t bl, std::uint16_t cx, std::uint8_t dh,
                        std::uint8_t dl) { return WriteStringCall{al, bl, 0, cx, dh, dl, text}; };
  const std::vector<TextCase> cases = {
      {"exclusive-or on its box", 32, 48, 120, 63, 7, call(0, 0x86, 11, 3, 4)},
      {"exclusive-or of the box colour", 32, 48, 120, 63, 6, call(0, 0x86, 11, 3, 4)},
      {"last row, first column", 0, 464, 88, 479, 12, call(0, 0x81, 11, 29, 0)},
      {"up to the last column but one", 568, 16, 632, 31, 3, call(0, 0x8F, 8, 1, 71)},
      {"into the last column", 576, 16, 640, 31, 3, call(0, 0x8F, 8, 1, 72)},
      {"past the last column", 600, 16, 680, 31, 3, call(0, 0x8F, 10, 1, 75)},
      {"not exclusive-or", 32, 48, 120, 63, 7, call(0, 0x06, 11, 3, 4)},
      {"attribute bytes", 32, 48, 120, 63, 7, call(2, 0x86, 5, 3, 4)},
      {"cursor moved", 32, 48, 120, 63, 7, call(1, 0x86, 11, 3, 4)},
      {"box a pixel short", 32, 48, 119, 63, 7, call(0, 0x86, 11, 3, 4)},
      {"box a row lower", 32, 49, 120, 64, 7, call(0, 0x86, 11, 3, 4)},
      {"half pixels", 32.4, 47.6, 120.4, 63.4, 7, call(0, 0x86, 11, 3, 4)},
      {"text shorter than the count", 32, 48, 456, 63, 7, call(0, 0x86, 53, 3, 4)},
      {"no characters", 32, 48, 32, 63, 7, call(0, 0x86, 0, 3, 4)},
      {"below the screen", 32, 480, 120, 495, 7, call(0, 0x86, 11, 30, 4)},
  };
  for (const TextCase& test : cases) {
    SCOPED_TRACE(test.name);
    Vga twoCalls;
    Vga oneCall;
    for (Vga* vga : {&twoCalls, &oneCall}) {
      vga->SetMode(VideoMode::kGraphics);
      for (int k = 0; k < 40; ++k) vga->Line(k * 16, 0, 639 - k * 16, 479, k % 16);
    }
    twoCalls.FillBox(test.x1, test.y1, test.x2, test.y2, test.background);
    twoCalls.WriteString(test.call);
    oneCall.FillBoxThenWriteString(test.x1, test.y1, test.x2, test.y2, test.background, test.call);
    EXPECT_TRUE(twoCalls.Framebuffer() == oneCall.Framebuffer());
    EXPECT_EQ(twoCalls.CursorRow(), oneCall.CursorRow());
    EXPECT_EQ(twoCalls.CursorColumn(), oneCall.CursorColumn());
  }
}

TEST(TextOnItsBackground, InTextModeIsTheTwoCalls) {
  Vga twoCalls;
  Vga oneCall;
  const WriteStringCall call{0, 0x87, 0, 5, 2, 3, "Hallo"};
  twoCalls.FillBox(24, 32, 64, 47, 4);
  twoCalls.WriteString(call);
  oneCall.FillBoxThenWriteString(24, 32, 64, 47, 4, call);
  EXPECT_EQ(twoCalls.Render().indices, oneCall.Render().indices);
}

}  // namespace
}  // namespace tivro::pc

// DrawPanel pixel for pixel: which ring owns the corners, skipped bevels,
// the body between the rings, and clipping at the screen's edge.
#include "screen/panel.h"

#include <gtest/gtest.h>

#include "settings/program_state.h"
#include "support/null_host.h"

namespace tivro {
namespace {

// Every part of the panel in its own colour, so that each pixel tells who drew it last.
enum Colour : std::int16_t {
  kBody = 1,
  kOuterLeft,
  kOuterTop,
  kOuterRight,
  kOuterBottom,
  kInnerLeft,
  kInnerTop,
  kInnerRight,
  kInnerBottom,
  kFace,
};

struct Pixel {
  int x, y;
  int colour;
};

class Panel : public ::testing::Test {
 protected:
  Panel() {
    pc.machine.SetMode(pc::VideoMode::kGraphics);
    program = ProgramState{};
    PanelState& p = program.currentPanel;
    p.bodyColour = kBody;
    p.outerLeftColour = kOuterLeft;
    p.outerTopColour = kOuterTop;
    p.outerRightColour = kOuterRight;
    p.outerBottomColour = kOuterBottom;
    p.innerLeftColour = kInnerLeft;
    p.innerTopColour = kInnerTop;
    p.innerRightColour = kInnerRight;
    p.innerBottomColour = kInnerBottom;
    p.faceColour = kFace;
  }

  static void Draw(float left, float top, float right, float bottom, int outerDepth, int inset,
                   int innerDepth) {
    PanelState& p = program.currentPanel;
    p.panelLeft = left;
    p.panelTop = top;
    p.panelRight = right;
    p.panelBottom = bottom;
    p.outerDepth = static_cast<std::int16_t>(outerDepth);
    p.inset = static_cast<std::int16_t>(inset);
    p.innerDepth = static_cast<std::int16_t>(innerDepth);
    DrawPanel(program.currentPanel);
  }

  void ExpectPixels(std::initializer_list<Pixel> pixels) {
    for (const Pixel& pixel : pixels) {
      EXPECT_EQ(pc.machine.Video().Pixel(pixel.x, pixel.y), pixel.colour)
          << "at " << pixel.x << "," << pixel.y;
    }
  }

  testing::NullMachine pc;
};

// L 10, T 20, R 50, B 40; outer rings at offsets 0..1, inner rings at 3..5
// of which the face covers the last.
TEST_F(Panel, RingsOwnTheirCornersAndTheFaceCoversTheInnermostRing) {
  Draw(10, 20, 50, 40, 1, 3, 2);
  // clang-format off
  ExpectPixels({
      // Outer rings 0 and 1: top left to the top, top right to the right, bottom to the bottom.
      {10, 20, kOuterTop}, {50, 20, kOuterRight}, {10, 40, kOuterBottom}, {50, 40, kOuterBottom},
      {11, 21, kOuterTop}, {49, 21, kOuterRight}, {11, 39, kOuterBottom}, {49, 39, kOuterBottom},
      {10, 30, kOuterLeft}, {30, 20, kOuterTop}, {50, 30, kOuterRight}, {30, 40, kOuterBottom},
      // Offset 2 belongs to no ring: the body shows.
      {12, 30, kBody}, {30, 22, kBody}, {48, 30, kBody}, {30, 38, kBody}, {12, 22, kBody},
      // Inner rings 3 and 4: top left to the top, the right corners to the right, bottom
      // left to the left.
      {13, 23, kInnerTop}, {47, 23, kInnerRight}, {47, 37, kInnerRight}, {13, 37, kInnerLeft},
      {14, 24, kInnerTop}, {46, 24, kInnerRight}, {46, 36, kInnerRight}, {14, 36, kInnerLeft},
      {13, 30, kInnerLeft}, {30, 23, kInnerTop}, {47, 30, kInnerRight}, {30, 37, kInnerBottom},
      {14, 30, kInnerLeft}, {30, 36, kInnerBottom},
      // Offset 5 = inset + innerDepth is already face.
      {15, 25, kFace}, {45, 35, kFace}, {30, 30, kFace},
      // Nothing outside the rectangle.
      {9, 30, 0}, {51, 30, 0}, {30, 19, 0}, {30, 41, 0},
  });
  // clang-format on
}

TEST_F(Panel, ANegativeDepthSkipsItsBevel) {
  Draw(10, 20, 50, 40, -1, 3, 2);
  ExpectPixels({{10, 30, kBody}, {10, 20, kBody}, {13, 30, kInnerLeft}, {15, 30, kFace}});

  // Without inner rings the face starts one pixel before the inset.
  Draw(10, 20, 50, 40, 1, 3, -1);
  ExpectPixels({{11, 30, kOuterLeft}, {12, 30, kFace}, {30, 22, kFace}, {48, 38, kFace}});
}

TEST_F(Panel, InnerRingsReplaceOuterRingsAtTheSameOffset) {
  Draw(10, 20, 50, 40, 2, 1, 2);
  ExpectPixels({
      {10, 30, kOuterLeft},
      {11, 30, kInnerLeft},
      {12, 30, kInnerLeft},
      {11, 21, kInnerTop},
      {49, 39, kInnerRight},
      {13, 30, kFace},
  });
}

// The screen background's rectangle: the rings at x 640 and y 480 are clipped
// away, so the visible right and bottom edges belong to ring 1.
TEST_F(Panel, LinesBeyondTheScreenAreClipped) {
  Draw(0, 0, 640, 480, 4, 3, 3);
  ExpectPixels({
      {639, 240, kOuterRight},
      {320, 479, kOuterBottom},
      {639, 0, kOuterTop},    // ring 0's top line; its right line lies at x 640
      {639, 1, kOuterRight},  // ring 1's top-right corner
      {0, 479, kOuterLeft},   // ring 0's bottom line lies at y 480
      {1, 479, kOuterBottom},
      {0, 240, kOuterLeft},
      {320, 0, kOuterTop},
  });
  EXPECT_EQ(pc.machine.Video().Pixel(640, 240), -1);
}

TEST_F(Panel, SwappingTheOuterColoursPressesAndRaisesExactly) {
  Draw(0, 0, 640, 480, 4, 3, 3);  // something to draw over
  PanelState& p = program.currentPanel;
  SetRaisedLook(p);
  Draw(25, 58, 311, 81, 1, 6, 2);
  const auto raised = pc.machine.Video().Framebuffer();

  SetPressedLook(p);
  DrawPanel(program.currentPanel);
  ExpectPixels({{25, 70, 8}, {100, 58, 8}, {311, 70, 15}, {100, 81, 15}});
  SetRaisedLook(p);
  DrawPanel(program.currentPanel);
  EXPECT_EQ(pc.machine.Video().Framebuffer(), raised);
  ExpectPixels({{25, 70, 15}, {100, 58, 15}, {311, 70, 8}, {100, 81, 8}});
}

}  // namespace
}  // namespace tivro

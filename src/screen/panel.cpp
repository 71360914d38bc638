/*
 * Paints a bevelled box from one PanelState in layers, each over the one before. The setters only
 * change fields of the record, so a new look or rectangle shows at the next DrawPanel, and
 * whatever they leave alone carries over from the panel before.
 */
#include "screen/panel.h"

#include "pc/current_machine.h"

namespace tivro {

// The order of the lines decides which ring owns each corner pixel, and the
// inner rings replace outer ones at the same offset.
void DrawPanel(const PanelState& p) {
  pc::Vga& video = pc::ThePc().Video();
  const float l = p.panelLeft;
  const float t = p.panelTop;
  const float r = p.panelRight;
  const float b = p.panelBottom;
  const int c = p.inset;
  video.FillBox(r, b, l, t, p.bodyColour);
  // The loop includes the depth itself, so depth 1 draws two rings. In each ring the top line
  // takes the top left corner from the left line, and the bottom line, drawn last, takes both
  // bottom corners.
  for (int i = 0; i <= p.outerDepth; ++i) {
    video.Line(l + i, t + i, l + i, b - i, p.outerLeftColour);
    video.Line(r - i, t + i, l + i, t + i, p.outerTopColour);
    video.Line(r - i, b - i, r - i, t + i, p.outerRightColour);
    video.Line(r - i, b - i, l + i, b - i, p.outerBottomColour);
  }
  for (int i = 0; i <= p.innerDepth; ++i) {
    video.Line(r - c - i, b - c - i, l + c + i, b - c - i, p.innerBottomColour);
    video.Line(l + c + i, t + c + i, l + c + i, b - c - i, p.innerLeftColour);
    video.Line(l + c + i, t + c + i, r - c - i, t + c + i, p.innerTopColour);
    video.Line(r - c - i, b - c - i, r - c - i, t + c + i, p.innerRightColour);
  }
  const int d = p.innerDepth;
  // The face starts on the last inner ring and covers it: inset 6 with depth 2 draws rings 6, 7
  // and 8 pixels in, and the face begins at 8.
  video.FillBox(r - c - d, b - c - d, l + c + d, t + c + d, p.faceColour);
}

void SetRaisedLook(PanelState& panel) {
  panel.outerLeftColour = 15;
  panel.outerTopColour = 15;
  panel.outerRightColour = 8;
  panel.outerBottomColour = 8;
}

void SetPressedLook(PanelState& panel) {
  panel.outerLeftColour = 8;
  panel.outerTopColour = 8;
  panel.outerRightColour = 15;
  panel.outerBottomColour = 15;
}

void SetPanelRectangle(PanelState& panel, float left, float top, float right, float bottom) {
  panel.panelLeft = left;
  panel.panelTop = top;
  panel.panelRight = right;
  panel.panelBottom = bottom;
}

void SetInnerColours(PanelState& panel, std::int16_t colour) {
  panel.innerLeftColour = colour;
  panel.innerTopColour = colour;
  panel.innerRightColour = colour;
  panel.innerBottomColour = colour;
}

}  // namespace tivro

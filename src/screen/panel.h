// Bevelled panels: every box of the setup screen and every pressed or raised
// look of a row or button is painted from the one panel record.
#pragma once

#include <cstdint>

namespace tivro {

struct PanelState {
  float panelLeft = 0;
  float panelTop = 0;
  float panelRight = 0;
  float panelBottom = 0;
  std::int16_t bodyColour = 0;
  std::int16_t outerDepth = 0;  // rings at offsets 0..outerDepth; none when negative
  std::int16_t outerLeftColour = 0;
  std::int16_t outerTopColour = 0;
  std::int16_t outerRightColour = 0;
  std::int16_t outerBottomColour = 0;
  std::int16_t inset = 0;       // offset of the first inner ring
  std::int16_t innerDepth = 0;  // rings at offsets inset..inset+innerDepth; none when negative
  std::int16_t innerLeftColour = 0;
  std::int16_t innerTopColour = 0;
  std::int16_t innerRightColour = 0;
  std::int16_t innerBottomColour = 0;
  std::int16_t faceColour = 0;

  bool operator==(const PanelState&) const = default;
};

// Paints the panel that currentPanel describes: body, outer bevel, inner bevel, face.
void DrawPanel();

// The outer bevel lit from the top left (raised) or from the bottom right (pressed).
void SetRaisedLook(PanelState& panel);
void SetPressedLook(PanelState& panel);
// Where the next DrawPanel paints.
void SetPanelRectangle(PanelState& panel, float left, float top, float right, float bottom);
// All four inner bevel colours at once.
void SetInnerColours(PanelState& panel, std::int16_t colour);

}  // namespace tivro

// The record every bevelled panel is painted from (screen/panel.h paints it);
// the front end keeps the one it draws in the program-wide currentPanel.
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

}  // namespace tivro

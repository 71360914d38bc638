// Bevelled panels: every box of the setup screen and every pressed or raised
// look of a row or button is painted from the one panel record.
#pragma once

#include <cstdint>

#include "settings/panel_state.h"

namespace tivro {

// Paints the panel: body, outer bevel, inner bevel, face.
void DrawPanel(const PanelState& p);

// The outer bevel lit from the top left (raised) or from the bottom right (pressed).
void SetRaisedLook(PanelState& panel);
void SetPressedLook(PanelState& panel);
// Where the next DrawPanel paints.
void SetPanelRectangle(PanelState& panel, float left, float top, float right, float bottom);
// All four inner bevel colours at once.
void SetInnerColours(PanelState& panel, std::int16_t colour);

}  // namespace tivro

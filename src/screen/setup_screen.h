// The setup screen: its full drawing, the values-only redraw after the
// defaults, and the re-entry into the event loop that every action ends with.
#pragma once

#include "screen/setup_layout.h"
#include "settings/program_state.h"

namespace tivro {

// Panels, texts and pictures in full; the palette stays blanked meanwhile.
// Precondition: the graphics mode has just been set and redrawMode is 0.
Next DrawSetupScreen();
// The texts of the form (all of them unless valuesOnly), then the tail that
// redrawMode picks.
Next RedrawValues();
// The panel rectangle back on the label column, where it lies between actions.
void RestoreLabelColumn();
// Puts the pointer back, shows it and confines it; then the event loop.
Next ReenterEventLoop();

}  // namespace tivro

// The setup screen: its full drawing, the values-only redraw after the
// defaults, and the re-entry into the event loop that every action ends with.
#pragma once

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

// Form row k (1..11): its text row and the top of its hit area.
constexpr int FormTextRow(int k) {
  return 5 + 2 * (k - 1);
}
constexpr int FormHitTop(int k) {
  return 58 + 32 * (k - 1);
}
constexpr int FormHitBottom(int k) {
  return 81 + 32 * (k - 1);
}

inline constexpr int kValueColumn = 43;
inline constexpr int kLabelColumn = 5;
inline constexpr int kLabelLeft = 25;
inline constexpr int kLabelRight = 311;

}  // namespace tivro

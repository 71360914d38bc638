// The DEC private modes the terminal host turns on or asks the state of.
#pragma once

namespace tivro::terminal::mode {

inline constexpr int kButtonReports = 1000;    // presses and releases reported
inline constexpr int kSgrReports = 1006;       // in SGR form
inline constexpr int kSgrPixelReports = 1016;  // in SGR form, in pixels
inline constexpr int kMetaSendsEscape = 1036;  // Alt sends ESC before the key

}  // namespace tivro::terminal::mode

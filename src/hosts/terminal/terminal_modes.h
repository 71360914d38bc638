// The DEC private modes the terminal host turns on or asks the state of.
#pragma once

namespace tivro::terminal::mode {

inline constexpr int kButtonReports = 1000;    // presses and releases reported
inline constexpr int kSgrReports = 1006;       // in SGR form
inline constexpr int kSgrPixelReports = 1016;  // in SGR form, in pixels
inline constexpr int kMetaSendsEscape = 1036;  // Alt sends ESC before the key
inline constexpr int kBracketedPaste = 2004;   // a paste comes between ESC [ 200 ~ and ESC [ 201 ~

}  // namespace tivro::terminal::mode

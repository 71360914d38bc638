// The VGA text cursor blinks at a sixteenth of the 70 Hz frame rate: lit for
// eight frames, dark for eight.
#pragma once

#include <cstdint>

namespace tivro::console {

inline constexpr std::uint64_t kCursorBlinkHalfMs = 8 * 1000 / 70;

constexpr bool CursorLitAt(std::uint64_t milliseconds) {
  return milliseconds / kCursorBlinkHalfMs % 2 == 0;
}

constexpr std::uint64_t MillisecondsToCursorBlink(std::uint64_t milliseconds) {
  return kCursorBlinkHalfMs - milliseconds % kCursorBlinkHalfMs;
}

}  // namespace tivro::console

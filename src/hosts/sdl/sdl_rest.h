// How long the window host may rest when the front end waits for input: until
// the next event, or sooner when something falls due before one can come.
#pragma once

#include <cstdint>
#include <optional>

namespace tivro::sdl {

struct DueThings {
  std::optional<std::uint64_t> present;      // a present held back by the frame pacing
  std::optional<std::uint64_t> speakerRest;  // the speaker's close after quiet seconds
  // Text of an input method may follow its key without an event to wake the rest.
  bool inputJustCame = false;
  // A held button repeats its action through the front end's own loop.
  bool buttonHeld = false;
};

// Short rests while input may still come without an event, or a button is held.
inline constexpr std::uint64_t kAwakeRestMs = 10;

// The sooner of two due times, where nothing means never.
std::optional<std::uint64_t> Sooner(std::optional<std::uint64_t> a, std::optional<std::uint64_t> b);

// Milliseconds to rest; nothing: until the next event.
std::optional<std::uint64_t> RestLength(const DueThings& due);

}  // namespace tivro::sdl

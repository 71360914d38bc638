// The screen of a headless run as an animated GIF, timed by the virtual
// clock: each look of the screen (the mouse pointer drawn where it is) is a
// frame shown for as long as the screen kept it, and holds only the
// rectangle that changed. The 16 colours go in exactly as the screen has
// them. GIF counts hundredths of a second and browsers stretch frames
// shorter than two of them, so a look that lasts less is merged into the
// next: each look still starts within 10 ms of when it came, and the frames
// add up to the run's time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "os/gif_animation.h"
#include "pc/machine.h"

namespace tivro::headless {

class GifRecording {
 public:
  // Looks at the screen at this virtual time; a frame begins when it changed.
  void Sample(pc::Machine& machine, std::uint64_t milliseconds);
  // The last look, shown until the run's end, and the file's bytes.
  std::string Finish(pc::Machine& machine, std::uint64_t milliseconds);

  // The screen as the recording shows it: 640x480, the pointer drawn on it,
  // the text mode's 400 rows at the top on black.
  struct Look {
    std::vector<std::uint8_t> indices;
    std::vector<os::Rgb> palette;
    bool operator==(const Look&) const = default;
  };
  static Look LookOf(pc::Machine& machine);

 private:
  // What decides whether the screen may look different: cheap to compare on
  // every call.
  struct Glance {
    std::uint64_t generation = 0;
    bool pointer = false;
    int x = 0;
    int y = 0;
    bool operator==(const Glance&) const = default;
  };
  void Write(std::uint64_t untilCs);

  std::optional<Glance> glanced_;
  std::optional<Look> written_;  // what the frames so far leave on the canvas
  std::optional<Look> pending_;  // the look that shows now, since startCs_
  std::uint64_t startCs_ = 0;
  std::optional<os::GifAnimation> gif_;
  std::vector<os::Rgb> colours_;  // the animation's own, from its first frame
};

}  // namespace tivro::headless

// A headless run as the terminal host would have sent it, as an asciicast v2
// recording (what `asciinema play` shows): the header, then each update of
// the terminal as an output event at its virtual time. The screen goes to a
// terminal of 80x30 in UTF-8, in cells or as text, as the capabilities say.
#pragma once

#include <cstdint>
#include <string>

#include "hosts/terminal/terminal_capabilities.h"
#include "hosts/terminal/terminal_screen.h"
#include "pc/machine.h"

namespace tivro::terminal {

class TerminalCast {
 public:
  // Cells or text (an image has no place in a cast: the way is cells then).
  explicit TerminalCast(TerminalCapabilities capabilities);

  // Looks at the screen at this virtual time; what changed becomes an event.
  void Sample(pc::Machine& machine, std::uint64_t milliseconds);
  // The last look and the whole recording, one JSON object a line.
  std::string Finish(pc::Machine& machine, std::uint64_t milliseconds);

  static constexpr TerminalSize kSize{80, 30};

 private:
  static TerminalCapabilities ForCast(TerminalCapabilities capabilities);

  TerminalCapabilities capabilities_;
  TerminalScreen screen_;
  std::string lines_;
  bool started_ = false;
};

}  // namespace tivro::terminal

// Keys, and the pointer moves and button changes that come after them, held
// back while the BIOS's type-ahead buffer is full, as a keyboard controller
// holds them: a paste of any length arrives whole and in order.
#pragma once

#include <algorithm>
#include <deque>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "pc/keyboard_buffer.h"
#include "pc/mouse_driver.h"
#include "pc/pixel_box.h"

namespace tivro::pc {

class Machine;

// The pointer moved to a point of the screen, where the host knows one, and
// a button went down or up there, or none did.
struct MouseAction {
  std::optional<PixelPoint> at;
  std::optional<MouseButtonBit> button;
  bool down = false;
};

// A paste's keys: typed only where the screen takes text (a field being
// edited), else refused whole, so that no action runs from pasted text. It
// is decided once everything before it has been read.
struct HeldPaste {
  std::vector<Key> keys;
};

// A key that is Alt with a letter on the setup screen and a character in a
// field (a terminal whose Alt sets the eighth bit sends both alike: "ì" for
// Alt+L); the character may be none. Decided as a paste is.
struct HeldAltOrCharacter {
  Key alt;
  std::optional<Key> character;
};

using HeldEvent = std::variant<Key, MouseAction, HeldPaste, HeldAltOrCharacter>;

class HeldInput {
 public:
  void Hold(const HeldEvent& event) { held_.push_back(event); }
  // Hands held input to the machine as far as its keyboard buffer has room;
  // true when any went in.
  bool Feed(Machine& machine);
  bool Empty() const { return held_.empty(); }
  bool HoldsCharacter(std::uint8_t character) const {
    return std::any_of(held_.begin(), held_.end(), [&](const HeldEvent& event) {
      const Key* key = std::get_if<Key>(&event);
      return key != nullptr && key->character == character;
    });
  }
  void Clear() { held_.clear(); }
  // Whether a paste was refused since the last call (the host rings the bell).
  bool TakeRefusedPaste() { return std::exchange(refusedPaste_, false); }

 private:
  std::deque<HeldEvent> held_;
  bool refusedPaste_ = false;
};

}  // namespace tivro::pc

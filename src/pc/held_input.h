// Keys, and the pointer moves and button changes that come after them, held
// back while the BIOS's type-ahead buffer is full, as a keyboard controller
// holds them: a paste of any length arrives whole and in order.
#pragma once

#include <algorithm>
#include <deque>
#include <optional>
#include <variant>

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

using HeldEvent = std::variant<Key, MouseAction>;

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

 private:
  std::deque<HeldEvent> held_;
};

}  // namespace tivro::pc

/*
 * Hands held events to the machine in their order and stops at the first that cannot go yet, so
 * that nothing overtakes it.
 */
#include "pc/held_input.h"

#include "pc/machine.h"

namespace tivro::pc {
namespace {

void Take(Machine& machine, const HeldEvent& event) {
  if (const auto* key = std::get_if<Key>(&event)) {
    machine.Keyboard().Push(*key);
    return;
  }
  const auto& action = std::get<MouseAction>(event);
  if (action.at) machine.Mouse().MoveTo(action.at->x, action.at->y);
  // A release waits in the driver until a status read has seen the press.
  if (action.button) machine.Mouse().SetButton(*action.button, action.down);
}

}  // namespace

bool HeldInput::Feed(Machine& machine) {
  bool any = false;
  while (!held_.empty()) {
    if (const auto* paste = std::get_if<HeldPaste>(&held_.front())) {
      // Whether a paste is wanted is asked only once the earlier keys have been taken, as they may
      // change the answer.
      if (!machine.Keyboard().Empty()) break;
      HeldPaste taken = std::move(*paste);
      held_.pop_front();
      if (machine.Notes().Typing()) {
        // The keys go back to the front in their order and pass through this loop one by one, so a
        // long paste still stops at the buffer's capacity.
        held_.insert(held_.begin(), taken.keys.begin(), taken.keys.end());
      } else if (!taken.keys.empty()) {
        refusedPaste_ = true;
      }
      continue;
    }
    if (const auto* choice = std::get_if<HeldAltOrCharacter>(&held_.front())) {
      if (!machine.Keyboard().Empty()) break;
      // Copied before pop_front, which destroys the element that choice points to.
      const HeldAltOrCharacter taken = *choice;
      held_.pop_front();
      const std::optional<Key> key = machine.Notes().Typing() ? taken.character : taken.alt;
      if (key) held_.push_front(*key);
      continue;
    }
    const bool key = std::holds_alternative<Key>(held_.front());
    if (key && machine.Keyboard().Size() >= KeyboardBuffer::kCapacity) break;
    Take(machine, held_.front());
    held_.pop_front();
    // Set only when the machine was given something: a refused paste alone returns false.
    any = true;
  }
  return any;
}

}  // namespace tivro::pc

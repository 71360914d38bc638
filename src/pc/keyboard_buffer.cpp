/*
 * Push writes at the tail and Pop reads at the head, so keys leave in the order they came.
 */
#include "pc/keyboard_buffer.h"

namespace tivro::pc {

bool KeyboardBuffer::Push(Key key) {
  const std::size_t next = (tail_ + 1) % kSlots;
  // One slot stays free, since equal indices mean empty.
  if (next == head_) return false;
  slots_[tail_] = key;
  tail_ = next;
  return true;
}

std::optional<Key> KeyboardBuffer::Pop() {
  if (Empty()) return std::nullopt;
  const Key key = slots_[head_];
  head_ = (head_ + 1) % kSlots;
  return key;
}

}  // namespace tivro::pc

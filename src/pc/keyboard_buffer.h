// The BIOS type-ahead buffer at 0040:001E: a ring of 16 words holding 15 keys.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace tivro::pc {

// One key as the BIOS stores it: the character, or 0 and the scan code.
struct Key {
  std::uint8_t character = 0;
  std::uint8_t scan = 0;
  bool Extended() const { return character == 0; }
};

class KeyboardBuffer {
 public:
  static constexpr std::size_t kCapacity = 15;

  // False when the buffer is full: the key is lost, as the BIOS drops it.
  bool Push(Key key);
  std::optional<Key> Pop();
  // Sets the tail to the head: every key typed ahead is gone.
  void Flush() { tail_ = head_; }
  bool Empty() const { return head_ == tail_; }
  std::size_t Size() const { return (tail_ + kSlots - head_) % kSlots; }

 private:
  static constexpr std::size_t kSlots = kCapacity + 1;
  std::array<Key, kSlots> slots_{};
  std::size_t head_ = 0;
  std::size_t tail_ = 0;
};

}  // namespace tivro::pc

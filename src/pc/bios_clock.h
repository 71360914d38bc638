// The rules both hosts keep the same: the BIOS clock's 18.2 ticks a second
// counted from milliseconds, and when the front end's polling means it waits.
#pragma once

#include <cstdint>

namespace tivro::pc {

// The tick count after `milliseconds`: floor(ms * 18.2 / 1000), in integers.
constexpr std::uint32_t TicksAfter(std::uint64_t milliseconds) {
  return static_cast<std::uint32_t>(milliseconds * 182 / 10'000);
}

// The first millisecond at which the tick count reaches `ticks`.
constexpr std::uint64_t MillisecondsUntil(std::uint32_t ticks) {
  return (std::uint64_t{ticks} * 10'000 + 181) / 182;
}

// The front end polls the keyboard without pause. It waits for input when it
// has read the keyboard and found nothing twice since input last came: the
// pass that took the input looks again before it acts.
class IdleReads {
 public:
  void InputCame() { emptyReads_ = 0; }
  // An empty keyboard read; true when the front end now waits for input.
  bool EmptyRead() { return ++emptyReads_ >= 2; }

 private:
  int emptyReads_ = 0;
};

}  // namespace tivro::pc

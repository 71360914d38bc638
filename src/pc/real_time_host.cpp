/*
 * Rests a polling or waiting front end; both paths tend the screen before they rest, so changes
 * show first.
 */
#include "pc/real_time_host.h"

#include <utility>

#include "pc/machine.h"

namespace tivro::pc {

std::uint32_t RealTimeHost::Ticks() {
  return TicksAfter(Milliseconds());
}

void RealTimeHost::KeyboardIdle(Machine& machine) {
  Tend(machine);
  if (std::exchange(inputSinceIdle_, false)) {
    idleReads_.InputCame();
    return;
  }
  if (!idleReads_.EmptyRead() || machine.LeaveRequested()) return;
  RestUntilInput(machine);
}

void RealTimeHost::WaitTicks(Machine& machine, std::uint32_t ticks) {
  const std::uint64_t targetMs = MillisecondsUntil(Ticks() + ticks);
  for (;;) {
    PumpInput(machine);
    Tend(machine);
    // Read after pumping and tending, so their time comes off the rest; past the check the
    // unsigned difference cannot wrap.
    const std::uint64_t now = Milliseconds();
    if (now >= targetMs) break;
    RestAtMost(machine, targetMs - now);
  }
}

}  // namespace tivro::pc

#include "settings/program_state.h"

#include "services/platform/current_machine.h"

namespace tivro {

ProgramState program;

void ThrowIfLeaveRequested() {
  if (pc::ThePc().LeaveRequested()) throw LeaveRequest{};
}

}  // namespace tivro

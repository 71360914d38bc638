#include "frame/error_handler.h"

#include <fmt/format.h>

#include "frame/leave.h"
#include "services/platform/current_machine.h"
#include "services/runtime_error.h"

namespace tivro {
namespace {

// The handler's own wait; a closed window ends it as a key would, then leaves.
bool WaitForAnyKey() {
  pc::Machine& pc = pc::ThePc();
  while (pc.ReadKey().empty()) {
    if (pc.LeaveRequested()) return false;
  }
  return true;
}

}  // namespace

std::string ErrorMessage(int number) {
  return fmt::format(" Fehlernummer:  {} ", number);
}

Next ErrorHandler(int number) {
  pc::Machine& pc = pc::ThePc();
  pc.NoteError(number);
  // The same error again before the event loop was reached: restarting would
  // only fail the same way for ever.
  const bool recurring = !program.errorsSinceEventLoop.insert(number).second;

  // A full drawing blanks the palette; the message must be readable all the same.
  if (pc.Video().Mode() == pc::VideoMode::kGraphics) pc.Video().RestoreDefaultPalette();
  pc.ClearScreen();
  pc.Locate(1, 1);
  pc.Print(fmt::format("{}\r\n", ErrorMessage(number)));
  if (number == kOutOfMemory) {
    pc.Locate(1, 25);
    pc.Print("Der Speicher reicht nicht aus\r\n");
    if (!WaitForAnyKey()) return LeaveProgram();
  }
  if (recurring) {
    program.leaveAfterErrors = true;
    return LeaveProgram();
  }
  program.valuesOnly = 0;
  return Next::kLoadSettings;
}

}  // namespace tivro

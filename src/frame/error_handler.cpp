#include "frame/error_handler.h"

#include <fmt/format.h>

#include <utility>

#include "base/runtime_error.h"
#include "frame/failed_save.h"
#include "kit/key_wait.h"
#include "pc/current_machine.h"
#include "screen/form_focus.h"
#include "settings/settings_reader.h"

namespace tivro {
namespace {

void ShowMessage(int number) {
  pc::Machine& pc = pc::ThePc();
  // A full drawing blanks the palette; the message must be readable all the same.
  if (pc.Video().Mode() == pc::VideoMode::kGraphics) pc.Video().RestoreDefaultPalette();
  pc.ClearScreen();
  pc.Locate(1, 1);
  PrintMessage(fmt::format("{}\r\n", ErrorMessage(number)));
}

// Leaving failed and nobody is there to choose again: a recurring error sent
// the front end out, or the window is closed. A restart would only come back.
bool NoWayOut() {
  return program.leaving && (program.leaveAfterErrors || pc::ThePc().LeaveRequested());
}

}  // namespace

std::string ErrorMessage(int number) {
  return fmt::format(" Fehlernummer:  {} ", number);
}

Next ErrorHandler(int number) {
  pc::Machine& pc = pc::ThePc();
  // A failed save keeps what the user typed for the restart to put back.
  const bool failedSave = std::exchange(program.saving, false);
  if (failedSave) {
    program.unsaved = settings;
    pc.NoteSave(DataFilePath(), number, CauseName(program.pendingCause), program.pendingDetail);
  }
  pc.NoteError(number);
  if (NoWayOut()) return Next::kGiveUp;
  program.leaving = false;
  // The same error again before the event loop was reached: restarting would
  // only fail the same way for ever.
  const bool recurring = !program.errorsSinceEventLoop.insert(number).second;

  ShowMessage(number);
  if (number == kOutOfMemory) {
    pc.Locate(1, 25);
    PrintMessage("Der Speicher reicht nicht aus\r\n");
  }
  // The restart would wipe the message within a frame: a failed save would
  // look like a good one. It stays, with its cause, until a key.
  if (failedSave) {
    // Below the message, which the user still reads from its top.
    for (const std::string& line : FailedSaveLines(program.pendingCause)) pc.Print(line + "\r\n");
  }
  if (number == kOutOfMemory || failedSave) WaitForKey();  // a closed window leaves from here
  if (recurring) {
    program.leaveAfterErrors = true;
    return Next::kLeaveProgram;
  }
  program.valuesOnly = 0;
  return Next::kLoadSettings;
}

Next GiveUp(int number) {
  program.exitStatus = 1;
  ShowMessage(number);
  return Next::kEnd;
}

}  // namespace tivro

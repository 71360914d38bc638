#include "frame/leave.h"

#include "pc/current_machine.h"

namespace tivro {

Next LeaveProgram() {
  pc::Machine& pc = pc::ThePc();
  program.leaving = true;
  if (program.commandLine == kStartedByMainProgram) {
    program.exitStatus = pc.RunProgramInPlace("tivro.exe");
  } else if (!program.commandLine.empty()) {
    program.exitStatus = pc.RunProgramInPlace("tivro.exe " + program.commandLine);
  } else {
    pc.SetTextColours(7, 0);
    pc.SetMode(pc::VideoMode::kText);
    // Leaving because an error kept coming back is a failure, not a normal end.
    program.exitStatus = program.leaveAfterErrors ? 1 : 0;
  }
  return Next::kEnd;
}

}  // namespace tivro

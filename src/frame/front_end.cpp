#include "frame/front_end.h"

#include <new>

#include "actions/event_loop.h"
#include "frame/error_handler.h"
#include "frame/leave.h"
#include "frame/start.h"
#include "screen/setup_screen.h"
#include "services/platform/current_machine.h"
#include "services/runtime_error.h"

namespace tivro {
namespace {

Next RunStep(Next step) {
  switch (step) {
    case Next::kLoadSettings:
      return LoadSettings();
    case Next::kDrawSetupScreen:
      return DrawSetupScreen();
    case Next::kRedrawValues:
      return RedrawValues();
    case Next::kReenterEventLoop:
      return ReenterEventLoop();
    case Next::kEventLoop:
      return EventLoop();
    case Next::kHandleError:
      return ErrorHandler(program.pendingError);
    case Next::kEnd:
      break;
  }
  return Next::kEnd;
}

Next Failed(int number) {
  program.pendingError = number;
  return Next::kHandleError;
}

}  // namespace

int FrontEndMain() {
  Next next = StartFrontEnd();
  while (next != Next::kEnd) {
    try {
      next = RunStep(next);
    } catch (const RunTimeError& error) {
      next = Failed(error.number());
    } catch (const std::bad_alloc&) {
      next = Failed(kOutOfMemory);
    } catch (const LeaveRequest&) {
      next = LeaveProgram();
    }
  }
  pc::ThePc().NoteExit(program.exitStatus);
  return program.exitStatus;
}

}  // namespace tivro

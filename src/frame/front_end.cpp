/*
 * Drives the front end as a loop of steps: each step does its work and returns the one to run
 * next, until kEnd. Exceptions leave a step the same way, since they are turned into a next step
 * here. What a step needs to know about an earlier failure travels in the shared program state, as
 * does the exit status.
 */
#include "frame/front_end.h"

#include <new>

#include "actions/event_loop.h"
#include "base/runtime_error.h"
#include "frame/error_handler.h"
#include "frame/leave.h"
#include "frame/start.h"
#include "kit/key_wait.h"
#include "pc/current_machine.h"
#include "screen/setup_screen.h"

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
    case Next::kLeaveProgram:
      return LeaveProgram();
    case Next::kGiveUp:
      return GiveUp(program.pendingError);
    case Next::kEnd:
      break;
  }
  return Next::kEnd;
}

Next Failed(Next step, int number, ErrorCause cause, const char* detail) {
  // Not even the message of a failed way out could be shown: the front end
  // ends all the same, with the failure GiveUp has set first.
  if (step == Next::kGiveUp) return Next::kEnd;
  // Stored before kHandleError runs, because RunStep passes the handler just the number and
  // ErrorHandler reads cause and detail from here. An error thrown inside the handler replaces
  // these values and brings the handler back with the new number.
  program.pendingError = number;
  program.pendingCause = cause;
  program.pendingDetail = detail;
  return Next::kHandleError;
}

}  // namespace

int FrontEndMain() {
  Next next = StartFrontEnd();
  while (next != Next::kEnd) {
    const Next step = next;
    try {
      next = RunStep(step);
    } catch (const RunTimeError& error) {
      next = Failed(step, error.number(), error.cause(), error.what());
    } catch (const std::bad_alloc&) {
      next = Failed(step, kOutOfMemory, ErrorCause::kUnknown, "");
    } catch (const LeaveRequest&) {
      // A request to leave is no error: it skips ErrorHandler, so no message appears and the
      // pending error stays as it was.
      next = Next::kLeaveProgram;
    }
  }
  pc::ThePc().NoteExit(program.exitStatus);
  return program.exitStatus;
}

}  // namespace tivro

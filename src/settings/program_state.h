// The front end's program-wide state, kept in one record so that a run (or a
// test) starts from a clean slate. The settings model and the mouse state live
// beside it in their own subsystems.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/runtime_error.h"
#include "pc/screen_notes.h"
#include "settings/panel_state.h"
#include "settings/settings.h"

namespace tivro {

// Where control goes when a step of the front end is done. The routines that
// on DOS never return (they jump on into the next one) hand this back instead.
enum class Next {
  kLoadSettings,
  kDrawSetupScreen,   // full drawing; the graphics mode is set
  kRedrawValues,      // values-only drawing after the defaults
  kReenterEventLoop,  // re-arm the mouse, then the event loop
  kEventLoop,         // straight into the event loop
  kHandleError,       // the error in pendingError
  kLeaveProgram,      // the way out, as ESC takes it
  kGiveUp,            // leaving failed with no one left to try again
  kEnd,               // the front end ends with exitStatus
};

// Where the user is: on the form, or reading a message shown over it. The
// front end keeps it here and tells the machine, so that a terminal showing
// the screen as text keeps its cursor there (screen/form_focus.h).
struct UserFocus {
  // The row or button last opened or pointed at, or the caret of the open
  // field; nothing before the first.
  std::optional<pc::TextPosition> form;
  // A message shown since: the user reads it until the form's place is said again.
  std::optional<pc::TextPosition> message;

  std::optional<pc::TextPosition> Now() const { return message ? message : form; }
};

// The command tail with which the main program starts the front end.
inline constexpr std::string_view kStartedByMainProgram = "\xFF";

struct ProgramState {
  NumberedList<std::string, 14> helpTopics;
  std::string commandLine;  // the command tail without its leading blanks

  // The setup screen.
  PanelState currentPanel;
  float valuesOnly = 0;  // 1: redraw the values only
  float redrawMode = 0;  // 1: short tail, straight back to the event loop
  NumberedList<std::string, 10> rowLabel;
  UserFocus focus;

  // Input of the current event-loop pass (the field editor uses them too).
  std::string keyText;
  float keyCode = 0;
  float extKeyCode = 0;
  float editRow = 0;  // the field the click feedback hands to the editor
  // Where the event loop's and the field editor's polls put the pointer; only
  // the event loop copies it into mouseX and mouseY, the place the re-entry
  // puts the pointer back.
  std::int16_t pointerX = 0;
  std::int16_t pointerY = 0;

  // The field editor's leftovers.
  std::string oldText;
  std::string editText;
  float positionCounter = 0;
  std::string editKey;

  std::string helpTopic;

  // The save: what the data file held at the last load or save, and the
  // values a failed save kept for the next load to put back.
  Settings asFiled;
  std::optional<Settings> unsaved;
  bool saving = false;  // the data file is being written: an error now is a failed save

  // The frame.
  int pendingError = 0;
  ErrorCause pendingCause = ErrorCause::kUnknown;
  std::string pendingDetail;           // the error's description, for the event log
  std::set<int> errorsSinceEventLoop;  // a recurring one ends the restarts
  bool leaveAfterErrors = false;
  bool leaving = false;  // LeaveProgram has begun: an error now is one of leaving
  int exitStatus = 0;
};

extern ProgramState program;

}  // namespace tivro

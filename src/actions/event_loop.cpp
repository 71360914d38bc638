/*
 * Turns polled mouse and keyboard input into one action at a time. Each pass of EventLoop reads
 * the input into program and the shared mouse variables, then Holds tests the entries of kChain in
 * order; the first match runs and its Next value ends the loop. The form's values are taken before
 * and after the action so that changes reach the event log. ClickFeedback and ClickTone are the
 * reactions that the actions themselves call during such a run.
 */
#include "actions/event_loop.h"

#include <array>
#include <cstdint>
#include <vector>

#include "actions/actions.h"
#include "actions/hit_area.h"
#include "kit/mouse.h"
#include "pc/current_machine.h"
#include "screen/field_editor.h"
#include "screen/form_focus.h"
#include "screen/form_values.h"
#include "screen/panel.h"

namespace tivro {
namespace {

// kWholeText compares the entire key text, kCode its first byte, and kExtended the second byte of
// a key whose first byte is 0. kNone never matches and fills the free slot of an entry with one
// key.
enum class KeyField { kNone, kWholeText, kCode, kExtended };
struct KeyTest {
  KeyField field = KeyField::kNone;
  int code = 0;
};
enum class Buttons { kNone, kLeft, kLeftOrRight };

// Either key, or a button inside the area, triggers an entry. When applies then says no, the
// search goes on with the later entries.
struct ChainEntry {
  std::array<KeyTest, 2> keys;
  Buttons buttons;
  HitArea area;
  bool (*applies)();  // an extra condition; null when there is none
  Next (*action)(int);
  // Only Edit uses this, as the number of the edit field and not of the form row: FormRow(10)
  // passes 9, because row 9 is a toggle.
  int argument;
};

constexpr KeyTest Whole(int code) {
  return {KeyField::kWholeText, code};
}
constexpr KeyTest Code(int code) {
  return {KeyField::kCode, code};
}
constexpr KeyTest Extended(int code) {
  return {KeyField::kExtended, code};
}

Next Edit(int field) {
  return EditRowAction(field);
}
template <Next (*F)()>
Next Plain(int) {
  return F();
}
Next Vurn(int) {
  return HandOver("vurn.exe");
}
Next Kelvo(int) {
  return HandOver("kelvo.exe");
}
Next Leave(int) {
  return Next::kLeaveProgram;
}
bool InContextHelpArea() {
  return ContextHelpArea() > 0;
}

// Tested in this order; the first that holds runs.
const std::array<ChainEntry, 19> kChain = {{
    {{Extended(59), Whole('?')},
     Buttons::kLeftOrRight,
     kHelpButton.hit,
     nullptr,
     Plain<GeneralHelp>,
     0},
    {{Code('w'), Code('W')},
     Buttons::kLeft,
     kDefaultsButton.hit,
     nullptr,
     Plain<DefaultsAction>,
     0},
    {{Whole(27), {}}, Buttons::kLeft, kLeaveButton.hit, nullptr, Leave, 0},
    {{Extended(60), {}}, Buttons::kLeft, FormRow(1).hit, nullptr, Edit, 1},
    {{Extended(61), {}}, Buttons::kLeft, FormRow(2).hit, nullptr, Edit, 2},
    {{Extended(62), {}}, Buttons::kLeft, FormRow(3).hit, nullptr, Edit, 3},
    {{Extended(63), {}}, Buttons::kLeft, FormRow(4).hit, nullptr, Edit, 4},
    {{Extended(64), {}}, Buttons::kLeft, FormRow(5).hit, nullptr, Edit, 5},
    {{Extended(65), {}}, Buttons::kLeft, FormRow(6).hit, nullptr, Edit, 6},
    {{Extended(66), {}}, Buttons::kLeft, FormRow(7).hit, nullptr, Edit, 7},
    {{Extended(67), {}}, Buttons::kLeft, FormRow(8).hit, nullptr, Edit, 8},
    {{Extended(68), {}},
     Buttons::kLeft,
     FormRow(9).hit,
     SourceFileToggleApplies,
     Plain<ToggleSourceFile>,
     0},
    {{Code('T'), Code('t')}, Buttons::kLeft, FormRow(10).hit, nullptr, Edit, 9},
    {{Code('b'), Code('B')},
     Buttons::kLeft,
     kPathOption.hit,
     PathStructureToggleApplies,
     Plain<TogglePathStructure>,
     0},
    {{Code('C'), Code('c')},
     Buttons::kLeft,
     kPasswordOption.hit,
     PasswordToggleApplies,
     Plain<TogglePassword>,
     0},
    {{Code('s'), Code('S')}, Buttons::kLeft, kSaveButton.hit, nullptr, Plain<SaveAction>, 0},
    {{}, Buttons::kNone, {}, InContextHelpArea, Plain<ContextHelp>, 0},
    {{Extended(38), {}}, Buttons::kNone, {}, nullptr, Vurn, 0},
    {{Extended(21), Extended(44)}, Buttons::kNone, {}, nullptr, Kelvo, 0},
}};

bool KeyMatches(const KeyTest& test) {
  switch (test.field) {
    case KeyField::kNone:
      return false;
    case KeyField::kWholeText:
      // The text must be this one character: one that begins with 27 but goes on does not match
      // Whole(27).
      return program.keyText == std::string(1, static_cast<char>(test.code));
    case KeyField::kCode:
      return program.keyCode == static_cast<float>(test.code);
    case KeyField::kExtended:
      return program.extKeyCode == static_cast<float>(test.code);
  }
  return false;
}

bool ButtonMatches(Buttons buttons) {
  switch (buttons) {
    case Buttons::kNone:
      return false;
    case Buttons::kLeft:
      return leftButton == -1;
    case Buttons::kLeftOrRight:
      return leftButton == -1 || rightButton == -1;
  }
  return false;
}

bool Holds(const ChainEntry& entry) {
  // The context help entry has neither keys nor one area: its own test is all there is.
  const bool ownTestOnly =
      entry.buttons == Buttons::kNone && entry.keys[0].field == KeyField::kNone;
  // An area counts only together with a button, so the last two entries, with Buttons::kNone and
  // an empty area, answer to their keys alone.
  const bool triggered = ownTestOnly || KeyMatches(entry.keys[0]) || KeyMatches(entry.keys[1]) ||
                         (ButtonMatches(entry.buttons) && PointerInside(entry.area));
  return triggered && (entry.applies == nullptr || entry.applies());
}

// The start of a pass: the mouse status and one key, if any, read afresh.
void ReadInput() {
  program.keyText.clear();
  program.extKeyCode = 0;
  program.keyCode = 0;
  MouseStatus(leftButton, middleButton, rightButton, program.pointerX, program.pointerY);
  // Only a moved pointer shifts the focus; a resting one leaves it where the last action put it.
  if (program.pointerX != mouseX || program.pointerY != mouseY) {
    FocusUnderPointer(static_cast<int>(program.pointerX), static_cast<int>(program.pointerY));
  }
  // PointerInside reads mouseX and mouseY, so they must hold the new position before the chain is
  // searched.
  mouseX = program.pointerX;
  mouseY = program.pointerY;
  program.keyText = pc::ThePc().ReadKey();
  if (!program.keyText.empty()) {
    program.keyCode = static_cast<std::uint8_t>(program.keyText.front());
    program.extKeyCode = 0;
  }
  // A special key comes as a zero byte and a second byte. F5 is 0, 63: keyCode stays 0, extKeyCode
  // becomes 63, and the entry with Extended(63) edits field 4.
  if (!program.keyText.empty() && program.keyCode == 0) {
    program.extKeyCode = static_cast<std::uint8_t>(program.keyText.back());
  }
}

// The event log learns each value of the form an action changed.
void NoteChangedValues(const std::vector<FormValue>& before, const std::vector<FormValue>& after) {
  // The lists are paired by index, so both must hold the same rows in the same order, and after
  // must not be shorter than before.
  for (std::size_t k = 0; k < before.size(); ++k) {
    if (before[k].cp437 != after[k].cp437)
      pc::ThePc().NoteFieldChange(after[k].row, after[k].key, before[k].cp437, after[k].cp437);
  }
}

}  // namespace

int MatchingChainEntry() {
  for (std::size_t i = 0; i < kChain.size(); ++i) {
    if (Holds(kChain[i])) return static_cast<int>(i) + 1;
  }
  return 0;
}

Next EventLoop() {
  program.errorsSinceEventLoop.clear();
  for (;;) {
    if (pc::ThePc().LeaveRequested()) return Next::kLeaveProgram;
    ReadInput();
    if (const int entry = MatchingChainEntry()) {
      const ChainEntry& chosen = kChain[static_cast<std::size_t>(entry - 1)];
      // Taken before the action runs, because the actions write to settings directly.
      const std::vector<FormValue> before = FormValues(settings);
      const Next next = chosen.action(chosen.argument);
      NoteChangedValues(before, FormValues(settings));
      return next;
    }
  }
}

void ClickTone() {
  if (settings.soundSwitch != "ton=aus") pc::ThePc().Tone(100, 1);
}

// Draws at the bounds held in currentPanel, so the caller sets them first. The editor runs while
// the panel looks pressed; EditRowAction sets editRow for that and clears it afterwards, so the
// toggles skip this step.
void ClickFeedback() {
  PanelState& panel = program.currentPanel;
  MouseHide();
  ClickTone();
  const pc::PassingLook passing(pc::ThePc().Notes());
  SetPressedLook(panel);
  panel.faceColour = 7;
  SetInnerColours(panel, 7);
  DrawPanel(program.currentPanel);
  if (program.editRow > 0) EditField();
  pc::ThePc().Wait(0.3);
  SetRaisedLook(panel);
  DrawPanel(program.currentPanel);
}

}  // namespace tivro

#include "screen/form_focus.h"

#include "pc/current_machine.h"
#include "screen/setup_layout.h"
#include "settings/program_state.h"

namespace tivro {
namespace {

// Between the label panels and the value fields: the password option is right of it.
constexpr int kMiddle = (kLabelRight + kValueLeft) / 2;

}  // namespace

void FocusOn(int column, int row) {
  program.focusColumn = column;
  program.focusRow = row;
  pc::ThePc().Notes().SetFocus({row, column});
}

void FocusOnForm() {
  FocusOn(program.focusColumn, program.focusRow);
}

void FocusUnderPointer(int x, int y) {
  // A row by its band across the whole screen; the options' row by its half.
  for (const SetupRow& row : kRows) {
    if (row.hit.y1 < y && y < row.hit.y2) {
      if (row.label.empty() && (x >= kMiddle) != (&row == &kPasswordOption)) continue;
      FocusOn(row.caption);
      return;
    }
  }
  if (y <= kButtonTop || y >= kButtonBottom) return;
  for (const SetupButton* button : kButtons) {
    if (button->panel.left <= x && x <= button->panel.right) FocusOn(button->caption);
  }
}

}  // namespace tivro

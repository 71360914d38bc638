#include "screen/form_focus.h"

#include "pc/current_machine.h"
#include "screen/setup_layout.h"
#include "settings/program_state.h"

namespace tivro {
namespace {

// Between the label panels and the value fields: the password option is right of it.
constexpr int kMiddle = (kLabelRight + kValueLeft) / 2;

// Row F2's label, where the user starts.
constexpr pc::TextPosition kFirstPlace{5, 5};

// The notes hold what program.focus says, never anything of their own.
void Tell() {
  if (const auto now = program.focus.Now()) pc::ThePc().Notes().SetFocus(*now);
}

}  // namespace

void FocusOn(int column, int row) {
  program.focus.form = pc::TextPosition{row, column};
  program.focus.message.reset();
  Tell();
}

void FocusOnForm() {
  if (!program.focus.form) program.focus.form = kFirstPlace;
  program.focus.message.reset();
  Tell();
}

void PrintMessage(std::string_view cp437) {
  pc::Machine& pc = pc::ThePc();
  program.focus.message = pc::TextPosition{pc.Video().CursorRow(), pc.Video().CursorColumn()};
  Tell();
  pc.Print(cp437);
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

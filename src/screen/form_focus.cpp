#include "screen/form_focus.h"

#include "pc/current_machine.h"
#include "pc/vga.h"
#include "screen/setup_layout.h"
#include "settings/program_state.h"

namespace tivro {
namespace {

// Between the label panels and the value fields: the password option is right of it.
constexpr int kMiddle = (kLabelRight + kValueLeft) / 2;

// The title band, where the user starts: on no row, so that opening any row
// (F2 among them) moves the cursor down to its line and a screen reader
// reads the line whole, label and value; along the line it stands on it
// would read only the word the cursor stops at.
constexpr pc::TextPosition kFirstPlace{kTitle.y / pc::Vga::kCellHeight + 1,
                                       kTitle.x / pc::Vga::kCellWidth + 1};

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

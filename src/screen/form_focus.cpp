#include "screen/form_focus.h"

#include <array>

#include "pc/current_machine.h"
#include "screen/setup_screen.h"
#include "settings/program_state.h"

namespace tivro {
namespace {

struct Caption {
  int left;   // the button's pixels
  int right;  // exclusive
  int column;
};

// The bottom buttons, their captions on text row 28.
constexpr int kButtonTop = 417;
constexpr int kButtonBottom = 462;
constexpr int kCaptionRow = 28;
constexpr std::array<Caption, 4> kCaptions = {{
    {25, 191, 7},    // ESC= Hauptmenü
    {200, 366, 32},  // Standardwerte
    {375, 541, 55},  // S=Speichern
    {553, 616, 70},  // the help button
}};

// Between the label panels and the value fields: option C is right of it.
constexpr int kRightHalf = 318;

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
  for (int k = 1; k <= 11; ++k) {
    if (FormHitTop(k) < y && y < FormHitBottom(k)) {
      FocusOn(k == 11 && x >= kRightHalf ? kValueColumn : kLabelColumn, FormTextRow(k));
      return;
    }
  }
  if (y <= kButtonTop || y >= kButtonBottom) return;
  for (const Caption& caption : kCaptions) {
    if (caption.left <= x && x < caption.right) FocusOn(caption.column, kCaptionRow);
  }
}

}  // namespace tivro

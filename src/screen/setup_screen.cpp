/*
 * Draws the setup screen and returns the Next step to take. DrawSetupScreen blanks the palette,
 * paints the panels and goes on into RedrawValues, which writes the texts and then either returns
 * early, when redrawMode is above 0, or finishes the pictures and brings the colours back. The
 * panels are painted through the shared program.currentPanel, and valuesOnly decides which texts
 * are drawn. ReenterEventLoop puts focus and pointer back.
 */
#include "screen/setup_screen.h"

#include <array>
#include <string>
#include <string_view>

#include "kit/kit_services.h"
#include "kit/mouse.h"
#include "kit/text_output.h"
#include "pc/current_machine.h"
#include "screen/form_focus.h"
#include "screen/panel.h"
#include "screen/picture_file.h"

namespace tivro {
namespace {

// The four looks of the setup screen's panels, each drawing setting its own
// rectangle. Columns: rectangle; body; outer depth, its left, top, right and
// bottom colours; inset; inner depth and its four colours; face.
// clang-format off
constexpr PanelState kScreenStyle{0, 0, 0, 0,  4, 4, 7, 15, 7, 8, 3, 3, 8, 8, 15, 15, 3};
constexpr PanelState kValueStyle{ 0, 0, 0, 0, 12, 2, 15, 15, 8, 8, 1, 2, 1, 1, 1, 1, 1};
constexpr PanelState kButtonStyle{0, 0, 0, 0,  7, 1, 15, 15, 8, 8, 6, 2, 2, 2, 2, 2, 7};
// Differs from kButtonStyle only in the inner bevel: its colours are 7 like body and face, so it
// does not stand out from them.
constexpr PanelState kLabelStyle{ 0, 0, 0, 0,  7, 1, 15, 15, 8, 8, 6, 2, 7, 7, 7, 7, 7};
// clang-format on

void DrawPanelAt(const PanelBox& box) {
  SetPanelRectangle(program.currentPanel, box.left, box.top, box.right, box.bottom);
  DrawPanel(program.currentPanel);
}

void DrawCaption(const SetupButton& button) {
  DrawText(button.caption.column, button.caption.row, 7, std::string(button.text));
}

void DrawScreenPicture(const ScreenPicture& picture) {
  DrawPicture(picture.name, picture.x, picture.y, picture.meaning);
}

bool FullForm() {
  return program.valuesOnly == 0;
}

// A row label is assigned on every pass; it is drawn unless only the values are.
void DrawRowLabel(int entry, bool alwaysDrawn) {
  program.rowLabel[entry] = std::string(FormRow(entry).label);
  const int formRow = entry;  // label entries 1..10 are form rows 1..10
  if (alwaysDrawn || FullForm()) {
    DrawText(kLabelColumn, FormTextRow(formRow), 7, program.rowLabel[entry]);
  }
}

void DrawRowValue(int formRow, const std::string& value) {
  DrawText(kValueColumn, FormTextRow(formRow), 6, value);
}

void DrawFormTexts() {
  if (FullForm()) DrawCaption(kSaveButton);
  // In the order of form rows 1 to 9, since values[k - 1] is written beside label k.
  const std::array<const std::string*, 9> values = {
      &settings.copyPath1(),   &settings.copyPath2(),         &settings.workDir(),
      &settings.scannerName,   &settings.scannerOptions,      &settings.backupProgram,
      &settings.msbackupSetup, &settings.deleteBeforePacking, &settings.afterCopyAction,
  };
  for (int k = 1; k <= 9; ++k) {
    DrawRowLabel(k, false);
    DrawRowValue(k, *values[k - 1]);
  }
  DrawRowLabel(10, true);
  DrawRowValue(10, settings.textHeaderName);
  DrawText(kPathOption.caption.column, kPathOption.caption.row, 7, "B    " + settings.pathModeText);
  DrawText(kPasswordOption.caption.column, kPasswordOption.caption.row, 7,
           "C    " + settings.passwordModeText);
  DrawCaption(kDefaultsButton);
  // Text cells are 8 by 16 pixels: the caption starts at column 32, x = 31 * 8 = 248, so its ninth
  // letter starts at 248 + 64 = 312; row 28 ends at y = 28 * 16 - 1 = 447.
  pc::ThePc().Video().Line(312, 447, 319, 447, 0);  // the hot key "w"
  if (FullForm()) DrawCaption(kLeaveButton);
}

// Two pixels deep: white above and left, dark grey below and right.
void DrawHelpButtonFrame() {
  pc::Vga& video = pc::ThePc().Video();
  const auto [left, top, right, bottom] = kHelpButton.panel;
  video.Box(left + 1, top, right, bottom - 1, 15);
  video.Box(left, top + 1, right - 1, bottom, 15);
  video.Box(left + 1, bottom - 1, right - 1, bottom - 1, 8);
  video.Box(left, bottom, right - 1, bottom, 8);
  video.Box(right - 1, top + 1, right - 1, bottom - 1, 8);
  video.Box(right, top, right, bottom - 1, 8);
}

}  // namespace

Next DrawSetupScreen() {
  pc::Vga& video = pc::ThePc().Video();
  // Attributes 1 to 15 all get palette value 0, which hides the painting until
  // RestoreDefaultPalette. RedrawValues returns before that call when redrawMode is above 0, and
  // the screen would stay blanked.
  for (int attribute = 1; attribute <= 15; ++attribute) video.SetPaletteEntry(attribute, 0);

  program.currentPanel = kScreenStyle;
  DrawPanelAt({0, 0, 640, 480});
  program.currentPanel = kValueStyle;
  for (int k = 1; k <= 10; ++k) DrawPanelAt(ValuePanel(k));
  program.currentPanel = kButtonStyle;
  for (const SetupButton* button : {&kLeaveButton, &kDefaultsButton, &kSaveButton}) {
    DrawPanelAt(button->panel);
  }
  program.currentPanel = kLabelStyle;
  for (int k = 1; k <= 11; ++k) DrawPanelAt(LabelPanel(k));
  DrawPanelAt(ValuePanel(11));  // the password option's, in the labels' look
  // The last panel left the rectangle on the value column.
  RestoreLabelColumn();
  return RedrawValues();
}

Next RedrawValues() {
  pc::Machine& pc = pc::ThePc();
  pc.Video().SetForeground(6);
  DrawFormTexts();
  DrawScreenPicture(kDefaultsButton.picture);
  DrawScreenPicture(kSaveButton.picture);
  // Cleared only after DrawFormTexts has read it, so it holds for a single redraw.
  program.valuesOnly = 0;
  // The reset also clears cursorShown; on this path the pointer stays hidden during the remaining
  // drawing until ReenterEventLoop shows it.
  if (program.redrawMode == 0) MouseReset(mousePresent, mouseButtons);
  if (program.redrawMode > 0) {
    MouseShow();
    FocusOn(kDefaultsButton.caption);  // back from "Setze Standard"
    return Next::kEventLoop;
  }
  pc.Video().SetForeground(1);
  DrawScreenPicture(kHelpButton.picture);
  DrawScreenPicture(kTitle);
  DrawScreenPicture(kLeaveButton.picture);
  DrawHelpButtonFrame();
  pc.Video().RestoreDefaultPalette();
  FlushKeyboard();
  return Next::kReenterEventLoop;
}

// Top, bottom and the colours keep the last panel's values.
void RestoreLabelColumn() {
  program.currentPanel.panelLeft = kLabelLeft;
  program.currentPanel.panelRight = kLabelRight;
}

Next ReenterEventLoop() {
  FocusOnForm();
  // Placed before it is shown, so that a hidden pointer appears at its last known position.
  MouseSetPosition(mouseX, mouseY);
  if (mousePresent == -1) MouseShow();
  MouseSetXRange(0, 633);
  MouseSetYRange(0, 470);
  return Next::kEventLoop;
}

}  // namespace tivro

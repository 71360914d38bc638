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
constexpr PanelState kLabelStyle{ 0, 0, 0, 0,  7, 1, 15, 15, 8, 8, 6, 2, 7, 7, 7, 7, 7};
// clang-format on

void DrawPanelAt(float left, float top, float right, float bottom) {
  SetPanelRectangle(program.currentPanel, left, top, right, bottom);
  DrawPanel(program.currentPanel);
}

// The column of ten panels starting at y 60, 32 pixels apart.
void DrawPanelColumn(float left, float right, int count) {
  for (int k = 0; k < count; ++k) DrawPanelAt(left, 60 + 32 * k, right, 81 + 32 * k);
}

// Labels of the rows F2..F10 and T, with their trailing blanks.
constexpr std::array<std::string_view, 10> kRowLabels = {
    "F2   1. Pfadang. f\x81r das Kopieren ", "F3   2. Pfadang. f\x81r das Kopieren ",
    "F4   Pfad f\x81r Arbeitsverzeichnis  ", "F5   Name des Virenscanners       ",
    "F6   Optionen f\x81r den Virenscanner", "F7   Externes Backupprogramm",
    "F8   Setup-Name f\x81r MSBACKUP   ",    "F9   Vor jedem Packen l\x94schen  ",
    "F10  Nach dem Kopieren/Backup  ",       "T    Name des Textvorspanns ",
};

bool FullForm() {
  return program.valuesOnly == 0;
}

// A row label is assigned on every pass; it is drawn unless only the values are.
void DrawRowLabel(int entry, bool alwaysDrawn) {
  program.rowLabel[entry] = std::string(kRowLabels[entry - 1]);
  const int formRow = entry;  // label entries 1..10 are form rows 1..10
  if (alwaysDrawn || FullForm()) {
    DrawText(kLabelColumn, FormTextRow(formRow), 7, program.rowLabel[entry]);
  }
}

void DrawRowValue(int formRow, const std::string& value) {
  DrawText(kValueColumn, FormTextRow(formRow), 6, value);
}

void DrawFormTexts() {
  if (FullForm()) DrawText(55, 28, 7, "S=Speichern");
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
  DrawText(kLabelColumn, 25, 7, "B    " + settings.pathModeText);
  DrawText(kValueColumn, 25, 7, "C    " + settings.passwordModeText);
  DrawText(32, 28, 7, "Standardwerte");
  pc::ThePc().Video().Line(312, 447, 319, 447, 0);  // the hot key "w"
  if (FullForm()) DrawText(7, 28, 7, "ESC= Hauptmen\x81");
}

void DrawHelpButtonFrame() {
  pc::Vga& video = pc::ThePc().Video();
  video.Box(554, 420, 615, 455, 15);
  video.Box(553, 421, 614, 456, 15);
  video.Box(554, 455, 614, 455, 8);
  video.Box(553, 456, 614, 456, 8);
  video.Box(614, 421, 614, 455, 8);
  video.Box(615, 420, 615, 455, 8);
}

}  // namespace

Next DrawSetupScreen() {
  pc::Vga& video = pc::ThePc().Video();
  for (int attribute = 1; attribute <= 15; ++attribute) video.SetPaletteEntry(attribute, 0);

  program.currentPanel = kScreenStyle;
  DrawPanelAt(0, 0, 640, 480);
  program.currentPanel = kValueStyle;
  DrawPanelColumn(325, 616, 10);
  program.currentPanel = kButtonStyle;
  DrawPanelAt(25, 417, 190, 462);
  DrawPanelAt(200, 417, 365, 462);
  DrawPanelAt(375, 417, 540, 462);
  program.currentPanel = kLabelStyle;
  DrawPanelColumn(kLabelLeft, kLabelRight, 11);
  DrawPanelAt(325, 380, 616, 401);
  RestoreLabelColumn();
  return RedrawValues();
}

Next RedrawValues() {
  pc::Machine& pc = pc::ThePc();
  pc.Video().SetForeground(6);
  DrawFormTexts();
  DrawPicture("datstop", 211, 425);
  DrawPicture("datsav", 391, 429);
  program.valuesOnly = 0;
  if (program.redrawMode == 0) MouseReset(mousePresent, mouseButtons);
  if (program.redrawMode > 0) {
    MouseShow();
    FocusOn(32, 28);  // the defaults button, back from "Setze Standard"
    return Next::kEventLoop;
  }
  pc.Video().SetForeground(1);
  DrawPicture("tivro.1", 554, 420, "? Hilfe");
  DrawPicture("tivro.2", 54, 8, "tivro Einstellungen");
  DrawPicture("datok", 33, 426);
  DrawHelpButtonFrame();
  pc.Video().RestoreDefaultPalette();
  FlushKeyboard();
  return Next::kReenterEventLoop;
}

void RestoreLabelColumn() {
  program.currentPanel.panelLeft = kLabelLeft;
  program.currentPanel.panelRight = kLabelRight;
}

Next ReenterEventLoop() {
  FocusOnForm();
  MouseSetPosition(mouseX, mouseY);
  if (mousePresent == -1) MouseShow();
  MouseSetXRange(0, 633);
  MouseSetYRange(0, 470);
  return Next::kEventLoop;
}

}  // namespace tivro

/*
 * Runs the save and defaults buttons and hands control to sibling programs. Both buttons draw
 * currentPanel pressed in their own rectangle, do their work, draw it raised and then restore the
 * label column. Saving goes back to the event loop, while the defaults ask for the values to be
 * drawn again. A handover ends the front end with the status the other program gave.
 */
#include <string>

#include "actions/actions.h"
#include "actions/event_loop.h"
#include "kit/mouse.h"
#include "kit/text_output.h"
#include "pc/current_machine.h"
#include "screen/form_focus.h"
#include "screen/panel.h"
#include "screen/picture_file.h"
#include "screen/setup_screen.h"
#include "settings/default_settings.h"
#include "settings/settings_reader.h"
#include "settings/settings_writer.h"

namespace tivro {
namespace {

// The bottom buttons show their green inner frame pressed and raised alike.
void SetButtonPressLook(PanelState& panel) {
  SetPressedLook(panel);
  panel.faceColour = 7;
  SetInnerColours(panel, 2);
}

void ClearValueFields() {
  const std::string blanks(34, ' ');
  for (int formRow = 1; formRow <= 10; ++formRow) {
    DrawText(kValueColumn, FormTextRow(formRow), 3, blanks);
  }
  // Text row 25 holds two options, the path structure in the label column and the password in the
  // value column, so both halves are blanked.
  DrawText(kLabelColumn, 25, 3, blanks);
  DrawText(kValueColumn, 25, 3, blanks);
}

}  // namespace

Next SaveAction() {
  PanelState& panel = program.currentPanel;
  {
    const pc::PassingLook passing(pc::ThePc().Notes());
    SetButtonPressLook(panel);
    MouseHide();
    SetPanelRectangle(panel, 374, 417, 540, 462);
    DrawPanel(program.currentPanel);
    ClickTone();
    DrawText(54, 28, 7, "SPEICHERE");
    pc::ThePc().Wait(0.3);
    program.saving = true;  // a failure now goes to the error handler as a failed save
    WriteSettings();
    // Not reached when WriteSettings throws: saving is then still true for the error handler, and
    // asFiled keeps its earlier values.
    program.saving = false;
    pc::ThePc().NoteSave(DataFilePath());
    program.asFiled = settings;
    SetRaisedLook(panel);
    DrawPanel(program.currentPanel);
    DrawPicture("datsav", 391, 429);
    RestoreLabelColumn();
    DrawText(55, 28, 7, "S=Speichern");
    FocusOn(55, 28);
  }
  return Next::kReenterEventLoop;
}

Next DefaultsAction() {
  program.valuesOnly = 1;
  program.redrawMode = 1;
  SetButtonPressLook(program.currentPanel);
  MouseHide();
  SetPanelRectangle(program.currentPanel, 200, 417, 365, 462);
  DrawPanel(program.currentPanel);
  return ResetToDefaults();
}

Next ResetToDefaults() {
  DrawText(29, 28, 7, "Setze Standard");
  FocusOn(29, 28);
  pc::ThePc().Wait(0.5);
  ClickTone();
  ApplyDefaults(settings);
  ClearValueFields();
  SetRaisedLook(program.currentPanel);
  // Raises the panel at the rectangle the caller left in currentPanel; DefaultsAction has set it
  // to the button.
  DrawPanel(program.currentPanel);
  RestoreLabelColumn();
  return Next::kRedrawValues;
}

Next HandOver(std::string_view programName) {
  program.exitStatus = pc::ThePc().RunProgramInPlace(programName);
  return Next::kEnd;
}

}  // namespace tivro

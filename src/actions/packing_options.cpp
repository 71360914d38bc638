/*
 * Flips the three two-valued options of the form. The Applies functions let the event loop pass
 * over an option whose setting holds neither known text, and the toggles rely on that check. A
 * toggle sets the panel bounds, runs ClickFeedback, draws the new text and puts the focus on its
 * line.
 */
#include <string>

#include "actions/actions.h"
#include "actions/event_loop.h"
#include "kit/text_output.h"
#include "screen/form_focus.h"
#include "screen/setup_screen.h"
#include "settings/default_settings.h"

namespace tivro {
namespace {

// The other of a pair of texts; empty when the value is neither.
std::string OtherOf(const std::string& value, std::string_view first, std::string_view second) {
  if (value == first) return std::string(second);
  if (value == second) return std::string(first);
  return {};
}

void SetPanelRows(float top, float bottom) {
  program.currentPanel.panelTop = top;
  program.currentPanel.panelBottom = bottom;
}

}  // namespace

bool SourceFileToggleApplies() {
  return !OtherOf(settings.afterCopyAction, kKeepSourceFile, kDeleteSourceFile).empty();
}

Next ToggleSourceFile() {
  // For an unknown value this would be empty and be stored as the setting below;
  // SourceFileToggleApplies rules that out.
  const std::string next = OtherOf(settings.afterCopyAction, kKeepSourceFile, kDeleteSourceFile);
  SetPanelRows(314, 337);
  ClickFeedback();
  // The blanks cover the rest of the longer old text.
  DrawText(kValueColumn, 21, 6, next + "          ");
  settings.afterCopyAction = next;
  DrawText(kLabelColumn, 21, 7, program.rowLabel[9]);
  FocusOn(kLabelColumn, 21);
  return Next::kReenterEventLoop;
}

bool PathStructureToggleApplies() {
  return !OtherOf(settings.pathModeText, kWithoutPathStructure, kWithPathStructure).empty();
}

Next TogglePathStructure() {
  // Read before the text is flipped, because SetPathStructure further down needs the new state:
  // coming from kWithoutPathStructure it is true.
  const bool withPaths = settings.pathModeText == kWithoutPathStructure;
  SetPanelRows(378, 401);
  settings.pathModeText = withPaths ? kWithPathStructure : kWithoutPathStructure;
  ClickFeedback();
  DrawText(kLabelColumn, 25, 7, "B    " + settings.pathModeText);
  FocusOn(kLabelColumn, 25);
  SetPathStructure(settings, withPaths);
  return Next::kReenterEventLoop;
}

bool PasswordToggleApplies() {
  return !OtherOf(settings.passwordModeText, kArchiveWithPassword, kPackWithoutPassword).empty();
}

Next TogglePassword() {
  PanelState& panel = program.currentPanel;
  SetPanelRows(378, 401);
  // This option shares its text row with the path option, so the side edges must change too.
  // SetPanelRows leaves those alone, hence RestoreLabelColumn at the end.
  panel.panelRight = 616;
  panel.panelLeft = 325;
  settings.passwordModeText =
      OtherOf(settings.passwordModeText, kArchiveWithPassword, kPackWithoutPassword);
  ClickFeedback();
  DrawText(kValueColumn, 25, 7, "C    " + settings.passwordModeText + "  ");
  FocusOn(kValueColumn, 25);
  RestoreLabelColumn();
  return Next::kReenterEventLoop;
}

}  // namespace tivro

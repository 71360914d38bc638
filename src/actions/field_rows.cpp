/*
 * Edits one field row: the panel is moved to the row, ClickFeedback runs the editor, and the label
 * is then drawn again.
 */
#include "actions/actions.h"
#include "actions/event_loop.h"
#include "kit/text_output.h"
#include "screen/field_editor.h"
#include "screen/form_focus.h"
#include "screen/setup_screen.h"

namespace tivro {

Next EditRowAction(int field) {
  const EditableField& editable = EditableFieldOf(field);
  program.currentPanel.panelTop = FormHitTop(editable.formRow);
  program.currentPanel.panelBottom = FormHitBottom(editable.formRow);
  // A value above 0 makes ClickFeedback open the editor; it is reset below so that a later toggle
  // does not.
  program.editRow = static_cast<float>(field);
  ClickFeedback();
  // The raised panel covered the label.
  DrawText(kLabelColumn, FormTextRow(editable.formRow), 7, program.rowLabel[editable.label]);
  FocusOn(kLabelColumn, FormTextRow(editable.formRow));
  program.editRow = 0;
  return Next::kReenterEventLoop;
}

}  // namespace tivro

// The event loop of the setup screen: polls mouse and keyboard without
// waiting and runs the first entry of its ordered chain whose keys or hit area
// match.
#pragma once

#include "settings/program_state.h"

namespace tivro {

// Passes until an action has run; gives where that action ends.
Next EventLoop();

// The click reaction of the rows and option lines: tone, the pressed label
// panel, the field editor (when editRow > 0), 0.3 s, the raised panel.
void ClickFeedback();

// The click tone, unless the sound setting is "ton=aus".
void ClickTone();

// The chain entry (1..19) that this pass's input selects (keyText, keyCode,
// extKeyCode, the mouse position and buttons), tested in order; 0 for none.
// The toggles and the context help count only when their action would run.
int MatchingChainEntry();

}  // namespace tivro

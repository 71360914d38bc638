// The way out: back to the main program, or to the text screen.
#pragma once

#include "settings/program_state.h"

namespace tivro {

// Started by the main program (tail 255) or with any tail: "tivro.exe" runs in
// place of the front end, with that tail unless it is 255. Without a tail the
// text screen comes back in light grey on black.
Next LeaveProgram();

}  // namespace tivro

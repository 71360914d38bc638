// Whether a person sits at the other end of the standard streams.
#pragma once

namespace tivro::os {

// True when standard input and standard output are both terminals.
bool InteractiveTerminal();

}  // namespace tivro::os

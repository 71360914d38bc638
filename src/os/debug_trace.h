// TIVRO_DEBUG=1: the host's decisions on standard error as they are made
// (which backend, what the terminal can do and how the screen is shown), one
// line each, as tmux -v logs its own. Where the screen is on the same terminal,
// standard error is best sent to a file (2>trace.log). Without it, nothing.
#pragma once

#include <string_view>

namespace tivro::os {

// Whether TIVRO_DEBUG=1 is set.
bool DebugTraceWanted();

// Writes "tivro: " and the line to standard error when the trace is wanted.
void TraceDecision(std::string_view line);

}  // namespace tivro::os

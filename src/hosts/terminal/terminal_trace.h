// What the terminal host found out about its terminal and how it shows the
// screen there, as one line of the TIVRO_DEBUG trace (debug_trace.h).
#pragma once

#include <string>

#include "hosts/terminal/terminal_capabilities.h"

namespace tivro::terminal {

std::string CapabilitiesLine(const TerminalCapabilities& capabilities);

}  // namespace tivro::terminal

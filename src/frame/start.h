// The start of the front end and the loading of the data file, which is also
// where every restart after a run-time error begins.
#pragma once

#include "frame/program_state.h"

namespace tivro {

inline constexpr std::string_view kNoVgaMessage =
    "                 Eine VGA-Grafikkarte wird ben\x94tigt !!!";
inline constexpr std::string_view kNoDataFileMessage = "Datendatei fehlt !";

// Steps 1 to 8: kits, help topics, mouse state, command line, the VGA check.
// kLoadSettings to go on, kEnd when there is no VGA.
Next StartFrontEnd();

// Reads the data file into the settings and sets the graphics mode for the
// full drawing; kEnd when the data file is missing.
Next LoadSettings();

}  // namespace tivro

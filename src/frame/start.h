// The start of the front end and the loading of the data file, which is also
// where every restart after a run-time error begins.
#pragma once

#include "settings/program_state.h"

namespace tivro {

inline constexpr std::string_view kNoVgaMessage =
    "                 Eine VGA-Grafikkarte wird ben\x94tigt !!!";
inline constexpr std::string_view kNoDataFileMessage = "Datendatei fehlt !";

// Sets up the kits, the help topics, the mouse state and the command line,
// then checks for VGA: kLoadSettings to go on, kEnd when there is none.
Next StartFrontEnd();

// Reads the data file into the settings and sets the graphics mode for the
// full drawing; kEnd when the data file is missing.
Next LoadSettings();

}  // namespace tivro

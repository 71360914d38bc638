// The one handler of all run-time errors: shows the number, explains error 7
// and a failed save and waits for a key then, and restarts at the loading of
// the data file (which after a failed save keeps the values not saved).
#pragma once

#include <string>

#include "settings/program_state.h"

namespace tivro {

Next ErrorHandler(int number);

// The end when leaving itself failed where no one can try again: the
// message of the error, then a failure status.
Next GiveUp(int number);

// " Fehlernummer: " and the number as PRINT shows it (blank, digits, blank).
std::string ErrorMessage(int number);

}  // namespace tivro

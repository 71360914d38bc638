// The machine the front end runs on. Program-wide, as everything the front end
// keeps; the program's entry (or a test) attaches it before anything else runs.
#pragma once

#include "services/platform/machine.h"

namespace tivro::pc {

Machine& ThePc();
void AttachPc(Machine* machine);

}  // namespace tivro::pc

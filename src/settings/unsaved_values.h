// The values a failed save could not write: kept over the restart that
// reads the data file again, and put back over what it read, so that the
// user can save them once the cause is gone.
#pragma once

#include "settings/settings.h"

namespace tivro {

// Every field in which `unsaved` differs from `asFiled` (what the file held
// when the user began to change it) takes its value from `unsaved`; the
// others keep what `loaded` read, also where another program changed them.
void PutBackUnsaved(const Settings& asFiled, const Settings& unsaved, Settings& loaded);

}  // namespace tivro

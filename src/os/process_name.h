// The name the system shows for this process (ps, top, pgrep), for a program
// that another became and that the user still knows by the first one's name.
#pragma once

#include <string>

namespace tivro::os {

// At most 15 bytes of the name are kept.
void NameThisProcess(const std::string& name);

}  // namespace tivro::os

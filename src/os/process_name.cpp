/*
 * Names the calling thread; failure of the call is ignored.
 */
#include "os/process_name.h"

#include <sys/prctl.h>

namespace tivro::os {

void NameThisProcess(const std::string& name) {
  ::prctl(PR_SET_NAME, name.c_str(), 0, 0, 0);
}

}  // namespace tivro::os

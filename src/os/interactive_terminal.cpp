/*
 * Asks isatty about both streams, so redirecting either gives false.
 */
#include "os/interactive_terminal.h"

#include <unistd.h>

namespace tivro::os {

bool InteractiveTerminal() {
  return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1;
}

}  // namespace tivro::os

// A device of the test's own for the cases that need one: a pseudo-terminal
// it opens, whose other end it holds for as long as it lives. Tests never
// point the programs at the system's devices: a fault that replaced what it
// was given would replace one of the system's.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace tivro::testing {

class OwnPseudoTerminal {
 public:
  OwnPseudoTerminal() : master_(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC)) {
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
      throw std::runtime_error("no pseudo-terminal for the test");
    }
    char name[128];
    if (::ptsname_r(master_, name, sizeof name) != 0) {
      throw std::runtime_error("the pseudo-terminal has no name");
    }
    path_ = name;
  }
  OwnPseudoTerminal(const OwnPseudoTerminal&) = delete;
  OwnPseudoTerminal& operator=(const OwnPseudoTerminal&) = delete;
  ~OwnPseudoTerminal() { ::close(master_); }

  // The device: the terminal's end that a program would open.
  const std::string& DevicePath() const { return path_; }

 private:
  int master_;
  std::string path_;
};

}  // namespace tivro::testing

// Who takes the keys now: the front end, through the BIOS keyboard buffer, or
// the program on the console, as the bytes a terminal sends. A host that runs
// programs on the console lends it the keys for as long as one runs there and
// asks here where input goes; the front end's buffer stays as it was meanwhile.
#pragma once

#include "console/console.h"
#include "console/terminal_key.h"
#include "pc/machine.h"

namespace tivro::console {

class KeyOwner {
 public:
  // The keys go to the program until this is dropped, then back to the front end.
  class Lent {
   public:
    explicit Lent(KeyOwner& owner, Console& program) : owner_(owner) { owner_.program_ = &program; }
    ~Lent() { owner_.program_ = nullptr; }
    Lent(const Lent&) = delete;
    Lent& operator=(const Lent&) = delete;

   private:
    KeyOwner& owner_;
  };

  // The program that has the keys; none while the front end has them.
  Console* Program() const { return program_; }

  // A BIOS key to whoever has the keys; a full buffer drops it, as the BIOS does.
  void Press(pc::Machine& machine, pc::Key key) const {
    if (program_ == nullptr) {
      machine.Keyboard().Push(key);
    } else if (const auto terminalKey = TerminalKeyOf(key)) {
      program_->Press(*terminalKey);
    }
  }

 private:
  Console* program_ = nullptr;
};

}  // namespace tivro::console

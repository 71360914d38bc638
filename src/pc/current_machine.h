// The machine the front end runs on. Program-wide, as everything the front end
// keeps; the program's entry (or a test) attaches it before anything else runs.
#pragma once

#include "pc/machine.h"

namespace tivro::pc {

Machine& ThePc();
bool PcAttached();
void AttachPc(Machine* machine);

// The machine attached for as long as this lives: it is detached on every way
// out, an exception through the front end included, so ThePc() never points
// at a machine that is gone.
class AttachedPc {
 public:
  explicit AttachedPc(Machine& machine) { AttachPc(&machine); }
  ~AttachedPc() { AttachPc(nullptr); }
  AttachedPc(const AttachedPc&) = delete;
  AttachedPc& operator=(const AttachedPc&) = delete;
};

}  // namespace tivro::pc

/*
 * Keeps one program-wide pointer to a machine it does not own; AttachPc must set it before ThePc
 * is called.
 */
#include "pc/current_machine.h"

#include <cassert>

namespace tivro::pc {
namespace {
Machine* attached = nullptr;
}

Machine& ThePc() {
  assert(attached != nullptr && "no machine attached");
  return *attached;
}

bool PcAttached() {
  return attached != nullptr;
}

void AttachPc(Machine* machine) {
  attached = machine;
}

}  // namespace tivro::pc

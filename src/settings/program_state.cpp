#include "settings/program_state.h"

namespace tivro {

ProgramState program;

}  // namespace tivro

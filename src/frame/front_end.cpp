#include "frame/front_end.h"

namespace tivro {

int FrontEndMain() { return 0; }

}  // namespace tivro

// Whether any process of a session is at work: running or in an
// uninterruptible wait. A session whose processes all sleep waits for
// something outside it, on the console most likely a key.
#pragma once

namespace tivro::pc {

// False too when the processes cannot be seen (no /proc).
bool SessionAtWork(int session);

}  // namespace tivro::pc

// Whether a program on the console waits for input: each process of its
// session is blocked reading the terminal (a read of it, or a poll or select
// without a timeout while it holds the terminal open) or waits for the
// others (for a child, or reading a pipe), and at least one reads. A process that runs, sleeps or
// waits for anything else means the program is still on its way. Where the system call of a process
// cannot be seen, a process asleep counts as waiting.
#pragma once

#include <string>

namespace tivro::console {

// `terminal`: the path of the terminal the session reads, /dev/pts/N.
bool SessionWaitsForTerminal(int session, const std::string& terminal);

}  // namespace tivro::console

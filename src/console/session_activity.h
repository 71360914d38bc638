// Whether a program on the console waits for input: each process of its
// session is blocked reading the terminal (a read of it, or a poll or select
// without a timeout while it holds the terminal open) or waits for the
// others (for a child, or reading a pipe), and at least one reads. A process that runs, sleeps or
// waits for anything else means the program is still on its way. Where the system call of a process
// cannot be seen, a process asleep counts as waiting.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tivro::console {

// `terminal`: the path of the terminal the session reads, /dev/pts/N.
bool SessionWaitsForTerminal(int session, const std::string& terminal);

// Whether a process blocked in this system call (its number and arguments as
// /proc/PID/syscall gives them) waits without an end: a poll, select or
// epoll wait without a timeout.
bool WaitsWithoutEnd(long number, const std::array<std::uint64_t, 6>& arguments);

}  // namespace tivro::console

// A body run in a child process of its own, for what would change the test
// process for good (its limits, its filters, its standard streams).
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <optional>

namespace tivro::testing {

// The exit status of `body` run in a child process; nothing when it did not
// end within two seconds (it is killed then).
inline std::optional<int> ExitOfChild(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) ::_exit(body());
  int status = 0;
  for (int waited = 0; waited < 200; ++waited) {
    if (::waitpid(child, &status, WNOHANG) == child)
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ::usleep(10'000);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  return std::nullopt;
}

}  // namespace tivro::testing

// A program that waits in one of the ways the console's waiting rule must
// tell apart, on the terminal that is its standard input:
//   pselect          pselect6 on it without a timeout: waits for the user
//   pselect-timeout  pselect6 on it with a timeout of a minute: on its way
//   poll-zero        polls it with a zero timeout, again and again: busy
//   zombie-read      leaves a finished child unreaped and reads it: waits
#include <poll.h>
#include <sys/select.h>
#include <unistd.h>

#include <cstring>
#include <ctime>

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "";
  fd_set read;
  FD_ZERO(&read);
  FD_SET(0, &read);
  if (std::strcmp(mode, "pselect") == 0)
    return ::pselect(1, &read, nullptr, nullptr, nullptr, nullptr);
  if (std::strcmp(mode, "pselect-timeout") == 0) {
    const timespec minute{60, 0};
    return ::pselect(1, &read, nullptr, nullptr, &minute, nullptr);
  }
  if (std::strcmp(mode, "poll-zero") == 0) {
    pollfd input{0, POLLIN, 0};
    for (;;) ::poll(&input, 1, 0);
  }
  if (std::strcmp(mode, "zombie-read") == 0) {
    if (::fork() == 0) ::_exit(0);
    char byte;
    return static_cast<int>(::read(0, &byte, 1));
  }
  return 2;
}

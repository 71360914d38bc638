/*
 * Calls the host back from a background thread when the terminal has output or the process has
 * ended. Watch uses up one arming, sleeps in poll, calls wake_ and then waits for Rearm; armed_
 * and stopping_ pass between the threads under mutex_. The first round needs no Rearm, since
 * armed_ starts out true.
 */
#include "console/output_watch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace tivro::console {

// thread_ is declared last in the class, so all that Watch uses is initialised before the thread
// starts.
OutputWatch::OutputWatch(int terminal, int process, std::function<void()> wake)
    : terminal_(terminal),
      process_(static_cast<int>(::syscall(SYS_pidfd_open, process, 0))),
      stop_(::eventfd(0, EFD_CLOEXEC)),
      wake_(std::move(wake)),
      thread_([this] { Watch(); }) {}

OutputWatch::~OutputWatch() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  rearmed_.notify_one();
  const std::uint64_t one = 1;
  // The thread may be asleep in poll, where the condition variable cannot reach it but a readable
  // stop_ does.
  [[maybe_unused]] const ssize_t written = ::write(stop_, &one, sizeof one);
  thread_.join();
  if (process_ >= 0) ::close(process_);
  if (stop_ >= 0) ::close(stop_);
}

void OutputWatch::Rearm() {
  {
    std::lock_guard lock(mutex_);
    armed_ = true;
  }
  rearmed_.notify_one();
}

bool OutputWatch::WaitUntilArmed() {
  std::unique_lock lock(mutex_);
  rearmed_.wait(lock, [this] { return armed_ || stopping_; });
  armed_ = false;
  return !stopping_;
}

void OutputWatch::Watch() {
  // Once the program's side is closed the terminal reports that for ever;
  // from then on only the end of the process is awaited.
  int terminal = terminal_;
  while (WaitUntilArmed()) {
    // poll skips negative descriptors, so a missing pidfd or a closed terminal simply drops out.
    pollfd watched[3] = {{stop_, POLLIN, 0}, {process_, POLLIN, 0}, {terminal, POLLIN, 0}};
    int ready = 0;
    do {
      ready = ::poll(watched, 3, -1);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0 || watched[0].revents != 0) return;
    if ((watched[2].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) terminal = -1;
    wake_();
  }
}

}  // namespace tivro::console

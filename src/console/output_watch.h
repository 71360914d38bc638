// Wakes a host that waits for its own events (the window) when the program
// on the console has written something or has ended. A thread of its own
// watches the terminal and the process; after each wake-up it waits until
// the host has taken the output and re-arms it, so that a program writing a
// lot costs one wake-up per look, not one per write.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace tivro::console {

class OutputWatch {
 public:
  // `wake` is called on the watching thread.
  OutputWatch(int terminal, int process, std::function<void()> wake);
  OutputWatch(const OutputWatch&) = delete;
  OutputWatch& operator=(const OutputWatch&) = delete;
  ~OutputWatch();

  // The host has looked: the next output or the end wakes it again.
  void Rearm();
  // Whether the end of the process wakes the host; without pidfds (before
  // Linux 5.3) the host looks for it now and then itself.
  bool SeesTheEnd() const { return process_ >= 0; }

 private:
  void Watch();
  bool WaitUntilArmed();

  int terminal_;
  int process_ = -1;  // a pidfd, readable once the process has ended
  int stop_ = -1;     // an eventfd that ends the watch
  std::function<void()> wake_;
  std::mutex mutex_;
  std::condition_variable rearmed_;
  bool armed_ = true;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace tivro::console

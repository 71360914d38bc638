// Waits on an X display for the next top-level window to be mapped and
// prints the wall-clock time it was seen, in microseconds since 1970 (as
// bash's EPOCHREALTIME), for bench/window_start.sh. It prints "ready" once it
// watches, so that the program measured is started only then; without a
// window manager the programs' windows are the root window's children.
//
// Usage: window_map_watch [SECONDS]   (gives up after SECONDS, default 10)
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

long long NowMicroseconds() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::microseconds>(now).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "window_map_watch: no display\n");
    return 2;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  std::printf("ready\n");
  std::fflush(stdout);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  while (std::chrono::steady_clock::now() < deadline) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && !event.xmap.override_redirect) {
        std::printf("%lld\n", NowMicroseconds());
        return 0;
      }
    }
    poll(&connection, 1, 100);
  }
  std::fprintf(stderr, "window_map_watch: no window was mapped\n");
  return 1;
}

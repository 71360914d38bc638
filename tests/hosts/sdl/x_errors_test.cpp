// X errors that come after the window: one about an event sent to a window
// that is gone (what SDL's wake-up of its own event wait meets when the window
// goes first) leaves the program running; any other still ends it as Xlib ends it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "e2e/x_session.h"
#include "hosts/sdl/sdl_window.h"

// Last: its macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>

namespace tivro::testing {
namespace {

// Stands for Xlib's own handler, which ends the program with status 1, here
// without the leak check that exit would bring.
int EndTheProgram(Display*, XErrorEvent*) {
  std::fputs("ended by an X error\n", stderr);
  std::_Exit(1);
}

struct Case {
  const char* request;
  std::function<void(Display*, Window)> send;
  int status;
};

// In the process the death test forks: the window opens and closes, then the
// request goes to a window that no longer exists and the answer is awaited.
// The handler there was before the window's is one that ends the program.
[[noreturn]] void RequestToAVanishedWindow(const Case& item) {
  XSetErrorHandler(&EndTheProgram);
  Display* display = XOpenDisplay(nullptr);
  if (!display) std::_Exit(3);
  sdl::SdlWindow window("x errors");
  if (!window.Open()) std::_Exit(2);
  window.Close();
  const Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XDestroyWindow(display, gone);
  item.send(display, gone);
  XSync(display, False);
  std::_Exit(0);
}

TEST(XErrors, OnlyEventsToVanishedWindowsArePassedOver) {
  const std::string missing = MissingXTools();
  ASSERT_TRUE(missing.empty()) << "missing " << missing;
  XServer x;
  ::setenv("DISPLAY", x.Display().c_str(), 1);
  ::unsetenv("SDL_VIDEODRIVER");
  GTEST_FLAG_SET(death_test_style, "fast");  // one X server: the child is forked, not re-run
  // A client that stays: Xvfb starts afresh whenever its last client goes and
  // refuses connections meanwhile.
  Display* staying = XOpenDisplay(nullptr);
  ASSERT_NE(staying, nullptr);

  const Case cases[] = {
      {"X_SendEvent",
       [](Display* display, Window gone) {
         XEvent event{};
         event.xclient.type = ClientMessage;
         event.xclient.window = gone;
         event.xclient.format = 8;
         XSendEvent(display, gone, False, NoEventMask, &event);
       },
       0},
      {"X_MapWindow", [](Display* display, Window gone) { XMapWindow(display, gone); }, 1},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.request);
    EXPECT_EXIT(RequestToAVanishedWindow(item), ::testing::ExitedWithCode(item.status),
                item.status == 0 ? "" : "ended by an X error");
  }
  XCloseDisplay(staying);
}

}  // namespace
}  // namespace tivro::testing

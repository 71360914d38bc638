/*
 * Silences SDL's log through an empty output function, and standard error by swapping its
 * descriptor for /dev/null until the guard object ends.
 */
#include "hosts/sdl/sdl_quiet.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "os/debug_trace.h"

namespace tivro::sdl {
namespace {

void DropMessage(void*, int, SDL_LogPriority, const char*) {}

}  // namespace

// The same switch as the trace of the host's decisions.
bool LibraryMessagesWanted() {
  return os::DebugTraceWanted();
}

void QuietSdlLog() {
  if (!LibraryMessagesWanted()) SDL_LogSetOutputFunction(DropMessage, nullptr);
}

QuietLibraries::QuietLibraries() {
  if (LibraryMessagesWanted()) return;
  std::fflush(stderr);
  const int nothing = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (nothing < 0) return;
  // The copy is numbered 3 or higher, clear of the standard streams, and is closed in any program
  // executed meanwhile.
  savedError_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (savedError_ >= 0) ::dup2(nothing, STDERR_FILENO);
  ::close(nothing);
}

QuietLibraries::~QuietLibraries() {
  if (savedError_ < 0) return;
  std::fflush(stderr);
  ::dup2(savedError_, STDERR_FILENO);
  ::close(savedError_);
}

}  // namespace tivro::sdl

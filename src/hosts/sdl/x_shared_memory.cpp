#include "hosts/sdl/x_shared_memory.h"

#include <X11/Xlib.h>
// After Xlib, whose types it uses.
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include "hosts/sdl/x_window.h"

namespace tivro::sdl {
namespace {

bool refused = false;

int NoteRefusal(Display*, XErrorEvent*) {
  refused = true;
  return 0;
}

// Attaches the segment and detaches it again; true when the server refused.
bool AttachRefused(Display* display, XShmSegmentInfo& segment) {
  XSync(display, False);  // errors of earlier requests go to the handler they belong to
  refused = false;
  const XErrorHandler previous = XSetErrorHandler(&NoteRefusal);
  XShmAttach(display, &segment);
  XSync(display, False);
  if (!refused) {
    XShmDetach(display, &segment);
    XSync(display, False);
  }
  XSetErrorHandler(previous);
  return refused;
}

}  // namespace

bool XServerRefusesSharedMemory(SDL_Window* window) {
  const auto x = XWindowOf(window);
  if (!x) return false;
  Display* display = x->display;
  if (!XShmQueryExtension(display)) return false;  // SDL asks for none
  // Where no segment can be made here, SDL makes none either and sends plain images itself.
  XShmSegmentInfo segment{};
  segment.shmid = shmget(IPC_PRIVATE, 4096, IPC_CREAT | 0600);
  if (segment.shmid < 0) return false;
  segment.shmaddr = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
  segment.readOnly = False;
  const bool attached = segment.shmaddr != reinterpret_cast<char*>(-1);
  const bool result = attached && AttachRefused(display, segment);
  if (attached) shmdt(segment.shmaddr);
  shmctl(segment.shmid, IPC_RMID, nullptr);
  return result;
}

}  // namespace tivro::sdl

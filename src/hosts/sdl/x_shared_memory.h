// Whether the window's X server lets this program share its pixels through
// memory (MIT-SHM), the way SDL sends a window's pixels when it can.
#pragma once

struct SDL_Window;

namespace tivro::sdl {

// True when the window is on an X server that offers shared memory but
// refuses it to this program. An X server counts a client reached through
// ssh as remote: it answers the query for the extension, then BadRequest to
// every use of it. SDL takes the answer to the query for a yes and treats
// only BadAccess as a refusal, so the BadRequest goes on to Xlib's default
// handler, which ends the program. Found by attaching a small segment once.
bool XServerRefusesSharedMemory(SDL_Window* window);

}  // namespace tivro::sdl

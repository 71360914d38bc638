// X errors that need not end the program.
#pragma once

namespace tivro::sdl {

// SDL ends its own wait for events by sending an event to the window over a
// second X connection. When the window is destroyed before the X server gets
// to that event, the server answers BadWindow on that connection, and Xlib's
// default handler ends the process for it with status 1, at the latest when
// SDL closes the connection, so a program run in place after the window never
// starts. An event whose window is gone was wanted by nobody: that error is
// let pass, every other goes on to the handler there was before.
// Called before SDL opens its connections, SDL hands errors on to it and puts
// it back in place when it closes them. Once is enough; later calls do nothing.
void LetPassEventsToVanishedWindows();

}  // namespace tivro::sdl

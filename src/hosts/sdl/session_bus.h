// SDL asks for the session bus as the window opens (for the screen saver and
// the input methods). Where the environment names no bus, libdbus would
// autolaunch one: dbus-launch starts a bus daemon that holds the X display
// and outlives the program, and through `ssh -X` keeps the login from ending.
#pragma once

namespace tivro::sdl {

// Where no session bus is named and the user's own ($XDG_RUNTIME_DIR/bus) is
// not there, names the bus "disabled:" for this program, so that SDL finds
// none and does without it. Call before SDL starts.
void KeepSessionBusFromAutolaunching();

}  // namespace tivro::sdl

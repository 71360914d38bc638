// Keeps what the libraries beneath SDL print (Wayland probing without a
// session, ALSA without a sound card, SDL's own log) off the terminal, where
// the user would take it for the program's complaint. TIVRO_DEBUG=1 lets it
// through.
#pragma once

namespace tivro::sdl {

// Whether TIVRO_DEBUG=1 asks for the libraries' messages.
bool LibraryMessagesWanted();

// Drops SDL's log unless the messages are wanted; call before SDL_Init.
void QuietSdlLog();

// Points standard error at /dev/null while it lives, unless the messages are
// wanted: around the calls that load and probe a video or audio driver.
class QuietLibraries {
 public:
  QuietLibraries();
  ~QuietLibraries();
  QuietLibraries(const QuietLibraries&) = delete;
  QuietLibraries& operator=(const QuietLibraries&) = delete;

 private:
  int savedError_ = -1;
};

}  // namespace tivro::sdl

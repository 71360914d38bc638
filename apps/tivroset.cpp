// tivroset: the setup screen in a window, or in the terminal where no window
// can be opened. Its arguments, joined by single
// blanks, are the command tail, taken byte for byte as DOS would pass it; the
// tail decides where ESC leads.
#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include "front_end_on.h"
#include "hosts/sdl/sdl_host.h"
#include "installed_home.h"
#include "os/dos_files.h"
#include "os/interactive_terminal.h"
#include "pc/command_processor.h"
#include "screen/icon_image.h"
#include "screen/picture_file.h"

namespace {

constexpr int kFailed = 4;
constexpr const char* kTerminalHost = "tivroset-terminal";

// Option parsing would take the tail apart, so only a lone --help or
// --version is an option; anything else goes to the front end.
constexpr std::string_view kHelp =
    R"(tivroset: the German setup screen of the tivro packing and backup suite.

Usage: tivroset [TAIL...]
  or:  tivroset --help | --version

The arguments, joined by single blanks, are the command tail:
  the single byte 255   a start by the main program: ESC runs "tivro.exe"
  any other tail        ESC runs "tivro.exe TAIL"
  none                  ESC returns to the terminal

The data file tivro.dat, the pictures and the help text tivro.txt are read
from the home directory:
  the directory of this program, when it holds tivro.dat (a portable copy);
  else the directory TIVRO_HOME names;
  else the per-user home ${XDG_DATA_HOME:-~/.local/share}/tivro/, which the
  first start makes: a copy of the installed sample tivro.dat and links to
  the installed pictures, help text, viewer and stand-ins.
Programs it starts (tivro.exe, vurn.exe, kelvo.exe, the help viewer tl) are
looked up in the home, then in the absolute directories of PATH, never in the
current directory; the home also goes first on PATH.
Once the window is open they run in it, on the PC's 80x25 text screen (a
terminal of type xterm-256color), and take its keys; closing the window ends
them. Without a window they use the terminal.

Alt+Enter switches between window and full screen, with or without a window
manager.

The window, like SDL's own variables, from the environment:
  TIVRO_FULLSCREEN=1            start in the full screen
  TIVRO_SCALE=N                 open the window N times 640x480 (1 to 16);
                                otherwise the largest that fits the display
  TIVRO_DEBUG=1                 let the messages of SDL and of the libraries
                                beneath it (Wayland, ALSA) reach the terminal;
                                write each message of the window's text screen
                                to standard error at once (otherwise only those
                                since the last program, when the window
                                closes); trace where the screen is shown, the
                                home and what the terminal offers
Where the setup screen cannot start for want of a display, standard error says
why, and so does the line after the message on standard output: DISPLAY and
WAYLAND_DISPLAY are unset, the window could not be opened (and the library's
reason), or the terminal's type cannot place the cursor.

Where no window can be opened (no display, over SSH), or TIVRO_DISPLAY=terminal
asks for it, and standard input and output are a terminal, the setup screen
is shown in the terminal: as an image where the terminal shows images (sixel,
kitty, iTerm2), else in character cells (80x30 needed). TIVRO_TERMINAL=cells
or TIVRO_TERMINAL=pixels chooses the way instead; TIVRO_TERMINAL=text shows
plain text, its cursor where the user is, for a screen reader; any other
value is ignored with a message.

The exit status is 0 after leaving to the terminal, 1 when the front end
cannot start (no display, a terminal that cannot show the screen, no data
file), 4 on an unexpected failure, or the status of the program that took
over.

The home, the keys and the environment: man 7 tivro.
)";

// Goes to both IconPixels and SetWindowIcon, which must agree on the size.
constexpr int kIconSize = 64;

// The window's icon is the desktop entry's, drawn from the home's picture;
// without the picture the window has none.
void TakeIconFromHome(tivro::sdl::SdlHost& host, const std::string& home) {
  try {
    const tivro::Picture picture = tivro::LoadPicture(home + tivro::kIconPicture);
    host.SetWindowIcon(kIconSize, tivro::IconPixels(picture, kIconSize));
  } catch (const std::exception&) {
  }
}

// The value must be exactly "terminal"; an unset variable or other text leaves the window as first
// choice.
bool TerminalAskedFor() {
  const char* display = std::getenv("TIVRO_DISPLAY");
  return display != nullptr && std::string_view(display) == "terminal";
}

// The terminal host is a program of its own, so that the window starts
// without loading the terminal's libraries: beside this program (the home, a
// portable copy), else among the installed suite's programs.
std::string TerminalHostProgram() {
  const std::string own = tivro::os::ExecutableDirectory();
  const std::string beside = own + kTerminalHost;
  if (std::filesystem::is_regular_file(beside)) return beside;
  return (std::filesystem::path(own + TIVRO_SUITE_PROGRAMS_FROM_PROGRAM) / kTerminalHost)
      .lexically_normal()
      .string();
}

// Becomes the terminal host over the home with the same arguments.
int RunInTerminal(const std::string& home, int argc, char** argv) {
  const std::string program = TerminalHostProgram();
  tivro::os::CommandLine command{argv[0], {home}, "tivroset"};
  command.arguments.insert(command.arguments.end(), argv + 1, argv + argc);
  tivro::os::RunInPlace(program, command);
  fmt::print(stderr, "tivroset: cannot start {}: {}\n", program, std::strerror(errno));
  return kFailed;
}

// The window where one opens; else the terminal, when there is one to draw in.
int Run(int argc, char** argv) {
  const std::string home = tivro::apps::InstalledHome("tivroset").directory;
  const bool terminal = tivro::os::InteractiveTerminal();
  if (!(terminal && TerminalAskedFor())) {
    tivro::sdl::SdlHost window;
    const bool opened = window.OpenWindow();
    if (opened) TakeIconFromHome(window, home);  // not needed to show the window: after it
    if (opened || !terminal) {
      return tivro::apps::RunFrontEndOn(window, "the window", home,
                                        tivro::apps::CommandTail(argc, argv, 1));
    }
    window.UseTerminalInstead();
  }
  return RunInTerminal(home, argc, argv);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    fmt::print("{}", kHelp);
    return 0;
  }
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    fmt::print("tivroset {}\n", TIVROSET_VERSION);
    return 0;
  }
  try {
    return Run(argc, argv);
  } catch (const std::exception& error) {
    fmt::print(stderr, "tivroset: {}\n", error.what());
    return kFailed;
  }
}

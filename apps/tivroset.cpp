// tivroset: the setup screen in a window, or in the terminal where no window
// can be opened. Its arguments, joined by single
// blanks, are the command tail, taken byte for byte as DOS would pass it; the
// tail decides where ESC leads.
#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "frame/front_end.h"
#include "services/platform/current_machine.h"
#include "services/platform/interactive_terminal.h"
#include "services/platform/machine.h"
#include "services/platform/sdl/sdl_host.h"
#include "services/platform/terminal/terminal_host.h"

namespace {

constexpr int kFailed = 4;

// Option parsing would take the tail apart, so only a lone --help or
// --version is an option; anything else goes to the front end.
constexpr std::string_view kHelp =
    R"(tivroset: the German setup screen of the tivro packing and backup suite.

Usage: tivroset [TAIL...]
       tivroset --help | --version

The arguments, joined by single blanks, are the command tail:
  the single byte 255   a start by the main program: ESC runs "tivro.exe"
  any other tail        ESC runs "tivro.exe TAIL"
  none                  ESC returns to the terminal

The data file tivro.dat, the pictures and the help text tivro.txt are read
from the directory of this program. Programs it starts (tivro.exe, vurn.exe,
kelvo.exe, the help viewer tl) are looked up in the current directory, then
along PATH.

Alt+Enter switches between window and full screen.

Where no window can be opened (no display, over SSH), or TIVRO_DISPLAY=terminal
asks for it, and standard input and output are a terminal, the setup screen
is shown in the terminal: as an image where the terminal shows images (sixel,
kitty, iTerm2), else in character cells (80x30 needed). TIVRO_TERMINAL=cells
or TIVRO_TERMINAL=pixels chooses the way instead.

The exit status is 0 after leaving to the terminal, 1 when the front end
cannot start (no display, no data file), or the status of the program that
took over.
)";

std::string CommandTail(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return tail;
}

int RunOn(tivro::pc::Host& host, std::string tail) {
  tivro::pc::Machine machine(host);
  machine.SetCommandTail(std::move(tail));
  tivro::pc::AttachPc(&machine);
  const int status = tivro::FrontEndMain();
  tivro::pc::AttachPc(nullptr);
  return status;
}

bool TerminalAskedFor() {
  const char* display = std::getenv("TIVRO_DISPLAY");
  return display != nullptr && std::string_view(display) == "terminal";
}

// The window where one opens; else the terminal, when there is one to draw in.
int Run(std::string tail) {
  const bool terminal = tivro::pc::InteractiveTerminal();
  if (!(terminal && TerminalAskedFor())) {
    tivro::pc::SdlHost window;
    if (window.OpenWindow() || !terminal) return RunOn(window, std::move(tail));
  }
  tivro::pc::TerminalHost host;
  return RunOn(host, std::move(tail));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    fmt::print("{}", kHelp);
    return 0;
  }
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    fmt::print("{}\n", TIVROSET_VERSION);
    return 0;
  }
  try {
    return Run(CommandTail(argc, argv));
  } catch (const std::exception& error) {
    fmt::print(stderr, "tivroset: {}\n", error.what());
    return kFailed;
  }
}

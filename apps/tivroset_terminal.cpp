// tivroset-terminal: the setup screen in the terminal, for tivroset where no
// window opens (or TIVRO_DISPLAY=terminal asks for it); tivroset becomes this
// program, which alone loads the terminal's libraries. Its arguments: the
// home tivroset chose, then tivroset's own.
#include <fmt/format.h>

#include <cstdio>
#include <exception>
#include <string_view>

#include "front_end_on.h"
#include "hosts/terminal/terminal_host.h"
#include "os/process_name.h"

namespace {

constexpr int kUsage = 2;
constexpr int kFailed = 4;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::string_view(argv[1]).empty()) {
    fmt::print(stderr,
               "tivroset-terminal: started by tivroset: tivroset-terminal HOME [TAIL...]\n");
    return kUsage;
  }
  // To the user and to pgrep it is still tivroset that runs.
  tivro::os::NameThisProcess("tivroset");
  try {
    tivro::terminal::TerminalHost host;
    return tivro::apps::RunFrontEndOn(host, "the terminal", argv[1],
                                      tivro::apps::CommandTail(argc, argv, 2));
  } catch (const std::exception& error) {
    fmt::print(stderr, "tivroset: {}\n", error.what());
    return kFailed;
  }
}

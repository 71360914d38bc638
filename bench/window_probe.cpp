// tivroset's window with measuring aids, for the window scripts in bench/.
// It runs the front end as tivroset does, with the current directory as its
// home, and on request:
//   --moments           writes "tivroset: input T" for every key, text or
//                       button event, "tivroset: present T" for every present
//                       and, once, "tivroset: first-frame T" to standard error;
//                       T is the wall-clock time in microseconds since 1970,
//                       so that a script can set it against the input it sent;
//   --exit-after-first-frame
//                       leaves, as closing the window does, right after the
//                       first complete frame.
// The first complete frame is the setup screen drawn and shown in its
// colours: the full drawing blanks the palette until it is done, and a mode
// set leaves the screen black.
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "frame/front_end.h"
#include "hosts/sdl/sdl_host.h"
#include "pc/current_machine.h"
#include "pc/machine.h"

namespace {

using tivro::pc::Machine;
using tivro::pc::ScreenImage;
using tivro::pc::Vga;

void LogMoment(std::string_view what) {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
  fmt::print(stderr, "tivroset: {} {}\n", what, micros);
  std::fflush(stderr);
}

bool IsCompleteFrame(Machine& machine, const ScreenImage& picture) {
  const Vga& video = machine.Video();
  if (video.Mode() != tivro::pc::VideoMode::kGraphics) return false;
  for (int attribute = 0; attribute < 16; ++attribute) {
    if (video.PaletteEntry(attribute) != Vga::kDefaultPalette[attribute]) return false;
  }
  return std::any_of(picture.indices.begin(), picture.indices.end(),
                     [](std::uint8_t index) { return index != 0; });
}

}  // namespace

int main(int argc, char** argv) {
  bool moments = false;
  bool exitAfterFirstFrame = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--moments") {
      moments = true;
    } else if (option == "--exit-after-first-frame") {
      exitAfterFirstFrame = true;
    } else {
      fmt::print(stderr, "usage: window_probe [--moments] [--exit-after-first-frame]\n");
      return 2;
    }
  }
  tivro::sdl::SdlHost host;
  Machine machine(host, {.homeDirectory = std::filesystem::current_path().string()});
  bool firstFrameShown = false;
  if (moments) host.SetInputHook([] { LogMoment("input"); });
  host.SetPresentHook([&](Machine& presented, const ScreenImage& picture) {
    if (moments) LogMoment("present");
    if (firstFrameShown || !IsCompleteFrame(presented, picture)) return;
    firstFrameShown = true;
    if (moments) LogMoment("first-frame");
    if (exitAfterFirstFrame) presented.RequestLeave();
  });
  const tivro::pc::AttachedPc attached(machine);
  return tivro::FrontEndMain();
}

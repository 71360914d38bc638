#include "hosts/sdl/sdl_host.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <utility>

#include "base/cp437.h"
#include "console/console.h"
#include "console/output_watch.h"
#include "hosts/sdl/sdl_quiet.h"
#include "hosts/sdl/sdl_rest.h"
#include "hosts/sdl/session_bus.h"
#include "pc/command_processor.h"
#include "pc/machine.h"

namespace tivro::sdl {
namespace {

constexpr std::uint64_t kAwakeSpellMs = 500;  // how long after input the rests stay short
// How often the end of a program on the console is looked for where nothing reports it.
constexpr std::uint64_t kEndLookMs = 100;

}  // namespace

SdlHost::SdlHost(std::string title, const std::string& videoDriver) : window_(std::move(title)) {
  // Ctrl+C in the terminal ends the program as it ends any other.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (!videoDriver.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, videoDriver.c_str());
  QuietSdlLog();
  KeepSessionBusFromAutolaunching();
  // No timer subsystem: nothing uses SDL's timers, and its thread, started
  // before the video, made every getc of Xlib's compose table (read as the
  // keyboard starts) take the stream's lock: the window mapped 4 ms later.
  SDL_Init(SDL_INIT_EVENTS);
  startMs_ = SDL_GetTicks64();
}

SdlHost::~SdlHost() {
  WriteToTerminal(stderr, heldMessages_);
  EndTerminalLines();
  window_.Close();
  speaker_.Close();
  SDL_Quit();
}

bool SdlHost::DisplayAvailable() {
  if (!displayAvailable_) displayAvailable_ = window_.Open();
  if (!*displayAvailable_) cause_.Hold(window_.SayWhyNotOpen());
  return *displayAvailable_;
}

void SdlHost::PumpInput(pc::Machine& machine) {
  if (console::Console* program = keys_.Program()) {
    input_.PumpWhileAway(machine, *program);
  } else if (input_.Pump(machine)) {
    InputCame();
  }
}

void SdlHost::PointerPlaced(pc::Machine& machine) {
  window_.WarpPointerTo(machine.Mouse().X(), machine.Mouse().Y());
}

// ---- time and idling ----

std::uint64_t SdlHost::Milliseconds() const {
  return SDL_GetTicks64() - startMs_;
}

// Held input goes in as the buffer empties.
void SdlHost::Tend(pc::Machine& machine) {
  if (input_.FeedHeld(machine)) InputCame();
  window_.PresentIfDue(machine);
  speaker_.RestWhenQuiet();
}

// Until an event or the next thing due.
void SdlHost::RestUntilInput(pc::Machine& machine) {
  Rest(MillisecondsToNextTimer(machine));
}

// A present that falls due in a wait ends the rest: no event would.
void SdlHost::RestAtMost(pc::Machine&, std::uint64_t milliseconds) {
  Rest(std::max<std::uint64_t>(*Sooner(milliseconds, window_.MillisecondsToPresent()), 1));
}

std::optional<std::uint64_t> SdlHost::MillisecondsToNextTimer(pc::Machine& machine) const {
  DueThings due;
  due.present = window_.MillisecondsToPresent();
  due.speakerRest = speaker_.MillisecondsToRest();
  due.inputJustCame = SDL_GetTicks64() - input_.LastEventMs() < kAwakeSpellMs;
  due.buttonHeld = machine.Mouse().ButtonBits() != 0;
  return RestLength(due);
}

void SdlHost::Rest(std::optional<std::uint64_t> milliseconds) {
  if (!milliseconds) {
    SDL_WaitEvent(nullptr);
    return;
  }
  const auto wait = std::min<std::uint64_t>(*milliseconds, SDL_MAX_SINT32);
  SDL_WaitEventTimeout(nullptr, static_cast<int>(wait));
}

// ---- programs and messages ----

int SdlHost::Run(pc::Machine& machine, const os::CommandLine& command, pc::RunMode mode) {
  heldMessages_.clear();  // what led up to the program ("Lade Hilfedatei ...")
  EndTerminalLines();
  std::fflush(nullptr);
  if (window_.IsOpen() && !machine.LeaveRequested()) return RunOnConsole(machine, command);
  // The program takes over the terminal: the window and the sound go before it starts.
  if (mode == pc::RunMode::kInPlace) {
    window_.Close();
    speaker_.Close();
  }
  return pc::ExecuteCommand(machine, command, mode);
}

// The program runs on the console until it ends or the window is closed. The
// window rests until an event, the program's output or end (the watch posts
// an event for them), a present that is due or the cursor's next blink.
int SdlHost::RunOnConsole(pc::Machine& machine, const os::CommandLine& command) {
  auto console = console::Console::Start(machine, command);
  if (!console) return console::UnstartedStatus(command);
  std::optional<console::KeyOwner::Lent> lent(std::in_place, keys_, *console);
  std::optional<int> code;
  {
    console::OutputWatch watch(console->Terminal(), console->Session(), [] {
      SDL_Event wake{};
      wake.type = SDL_USEREVENT;  // only to end the rest; handled as nothing
      SDL_PushEvent(&wake);
    });
    while (!(code = console->Ended())) {
      PumpInput(machine);
      if (machine.LeaveRequested()) break;
      console->TakeOutput();
      watch.Rearm();
      Tend(machine);
      auto due =
          Sooner(window_.MillisecondsToPresent(), window_.MillisecondsToCursorBlink(machine));
      due = Sooner(due, speaker_.MillisecondsToRest());
      if (!watch.SeesTheEnd()) due = Sooner(due, kEndLookMs);
      Rest(due);
    }
  }
  // The terminal is closed only once nothing watches it any more: a poll in
  // progress would hold the hang-up back.
  if (!code) code = console->HangUp();
  PumpInput(machine);  // input that came while it was ending goes too
  lent.reset();
  console.reset();
  window_.PresentIfDue(machine);
  input_.Back(machine.Mouse());
  window_.Raise();
  return *code;
}

void SdlHost::Printed(std::string_view cp437) {
  const std::string text = Cp437ToTerminalText(cp437);
  // Before a window the terminal is the screen. Once there has been one, the
  // messages are on it; those since the last program go to standard error
  // when it closes, where a user finds why the program ended (TIVRO_DEBUG=1:
  // all of them, at once).
  if (!window_.EverOpened()) {
    WriteToTerminal(stdout, text);
    cause_.AfterWritten(text);
    return;
  }
  if (LibraryMessagesWanted()) return WriteToTerminal(stderr, text);
  heldMessages_ += text;
}

void SdlHost::WriteToTerminal(std::FILE* stream, std::string_view utf8) {
  if (utf8.empty()) return;
  std::fwrite(utf8.data(), 1, utf8.size(), stream);
  std::fflush(stream);
  (stream == stdout ? stdoutLineOpen_ : stderrLineOpen_) = utf8.back() != '\n';
}

void SdlHost::EndTerminalLines() {
  if (stdoutLineOpen_) WriteToTerminal(stdout, "\n");
  if (stderrLineOpen_) WriteToTerminal(stderr, "\n");
}

}  // namespace tivro::sdl

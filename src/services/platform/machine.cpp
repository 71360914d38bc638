/*
 * Carries the front end's requests for screen, keyboard, mouse, time, sound and commands to the
 * emulated devices and the host. Screen and mouse state changes first, then the event is recorded;
 * where the host also acts on that event, it does so after the record.
 */
#include "services/platform/machine.h"

#include <cmath>

#include "services/cp437.h"
#include "services/platform/dos_files.h"

namespace tivro::pc {

Machine::Machine(Host& host) : host_(host) {}

void Machine::SetMode(VideoMode mode) {
  vga_.SetMode(mode);
  host_.Record({{"ev", "mode"}, {"mode", mode == VideoMode::kGraphics ? "graphics" : "text"}});
}

void Machine::Print(std::string_view cp437) {
  vga_.Print(cp437);
  host_.Record({{"ev", "print"}, {"text", Cp437ToUtf8(cp437)}});
  host_.Printed(cp437);
}

std::string Machine::ReadKey() {
  host_.PumpInput(*this);
  const auto key = keyboard_.Pop();
  if (!key) {
    host_.KeyboardIdle(*this);
    return {};
  }
  // The braces build a two-character string, NUL then scan code, so callers must go by its length:
  // scan code 72 gives "\0H". An empty string means no key.
  if (key->Extended()) return std::string{'\0', static_cast<char>(key->scan)};
  return std::string(1, static_cast<char>(key->character));
}

void Machine::MouseInterrupt(MouseRegisters& registers) {
  if (!mouse_.Installed()) return;
  host_.PumpInput(*this);
  // Kept before the call because a reset (function 0) overwrites AX with -1.
  const int function = registers.ax;
  mouse_.Interrupt(registers);
  if (host_.Recording()) host_.Record({{"ev", "mouse"}, {"fn", function}});
  host_.MouseCalled(*this, function);
}

std::uint32_t Machine::SecondsToTicks(double seconds) {
  // Written as a negation so that NaN also gives 0. At 18.2 ticks a second, 0.5 s is 9.1 and
  // rounds to 9.
  if (!(seconds > 0)) return 0;
  return static_cast<std::uint32_t>(std::lround(seconds * kTicksPerSecond));
}

void Machine::Wait(double seconds) {
  host_.WaitTicks(*this, SecondsToTicks(seconds));
}

void Machine::Tone(int hertz, int ticks) {
  host_.Record({{"ev", "tone"}, {"hz", hertz}, {"ticks", ticks}});
  host_.StartTone(hertz, ticks);
}

std::string Machine::HomeDirectory() const {
  return homeDirectory_ ? *homeDirectory_ : ExecutableDirectory();
}

void Machine::SetHomeDirectory(std::string directory) {
  // Ends in a slash as ExecutableDirectory() does, so a file name can be appended directly.
  if (directory.empty() || directory.back() != '/') directory += '/';
  homeDirectory_ = std::move(directory);
}

int Machine::RunCommand(std::string_view cp437Line) {
  return Execute(cp437Line, RunMode::kComeBack);
}

int Machine::RunProgramInPlace(std::string_view cp437Line) {
  return Execute(cp437Line, RunMode::kInPlace);
}

int Machine::Execute(std::string_view cp437Line, RunMode mode) {
  const CommandLine command = ParseCommandLine(cp437Line);
  // Recorded before the run, so it precedes whatever the host records meanwhile.
  host_.Record({{"ev", mode == RunMode::kInPlace ? "handover" : "run"}, {"cmd", command.text}});
  return host_.Run(*this, command, mode);
}

void Machine::NoteError(int number) {
  host_.Record({{"ev", "error"}, {"number", number}});
}

void Machine::NoteExit(int code) {
  host_.Record({{"ev", "exit"}, {"code", code}});
}

}  // namespace tivro::pc

/*
 * Joins the emulated devices to the host beneath them. Screen, keyboard and mouse state lives in
 * the machine, while time, sound and commands go out through host calls. Input comes the other
 * way: the host is handed the machine and fills the keyboard buffer or moves the mouse before a
 * read answers. An event listener, where there is one, is told along the way.
 */
#include "pc/machine.h"

#include <cmath>

#include "os/command_line.h"
#include "os/dos_files.h"

namespace tivro::pc {

Machine::Machine(Host& host) : host_(host) {}

Machine::Machine(Host& host, const MachineSetup& setup) : host_(host), events_(setup.events) {
  if (!setup.homeDirectory.empty()) {
    homeDirectory_ =
        setup.homeDirectory.ends_with('/') ? setup.homeDirectory : setup.homeDirectory + '/';
  }
  commandTail_ = setup.commandTail;
  mouse_.SetInstalled(setup.mouseInstalled);
}

void Machine::SetMode(VideoMode mode) {
  vga_.SetMode(mode);
  notes_.ForgetPictures();
  if (events_) events_->ModeSet(mode);
}

void Machine::Print(std::string_view cp437) {
  vga_.Print(cp437);
  host_.Printed(cp437);
}

// When the buffer is empty this rests once in the host and returns an empty string, even if a key
// arrived meanwhile; the next call picks that key up.
std::string Machine::ReadKey() {
  host_.PumpInput(*this);
  const auto key = keyboard_.Pop();
  if (!key) {
    host_.KeyboardIdle(*this);
    return {};
  }
  if (key->Extended()) return std::string{'\0', static_cast<char>(key->scan)};
  return std::string(1, static_cast<char>(key->character));
}

void Machine::MouseInterrupt(MouseRegisters& registers) {
  if (!mouse_.Installed()) return;
  host_.PumpInput(*this);
  // Taken before the driver runs, because a reset overwrites AX with -1.
  const auto function = static_cast<MouseFunction>(registers.ax);
  mouse_.Interrupt(registers);
  if (events_) events_->MouseCalled(function);
  if (function == MouseFunction::kSetPosition) host_.PointerPlaced(*this);
}

std::uint32_t Machine::SecondsToTicks(double seconds) {
  // Written as a negation so that NaN gives 0 too. Half a second is 9.1 ticks and rounds to 9.
  if (!(seconds > 0)) return 0;
  return static_cast<std::uint32_t>(std::lround(seconds * kTicksPerSecond));
}

void Machine::Wait(double seconds) {
  host_.WaitTicks(*this, SecondsToTicks(seconds));
}

void Machine::Tone(int hertz, int ticks) {
  if (events_) events_->ToneStarted(hertz, ticks);
  host_.StartTone(hertz, ticks);
}

std::string Machine::HomeDirectory() const {
  return homeDirectory_ ? *homeDirectory_ : os::ExecutableDirectory();
}

int Machine::RunCommand(std::string_view cp437Line) {
  return Execute(cp437Line, RunMode::kComeBack);
}

int Machine::RunProgramInPlace(std::string_view cp437Line) {
  return Execute(cp437Line, RunMode::kInPlace);
}

int Machine::Execute(std::string_view cp437Line, RunMode mode) {
  const os::CommandLine command = os::ParseCommandLine(cp437Line);
  if (events_) events_->CommandStarted(command.text, mode);
  return host_.Run(*this, command, mode);
}

}  // namespace tivro::pc

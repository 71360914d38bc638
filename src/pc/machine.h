// The emulated PC the front end runs on. This is the one narrow interface the
// front end sees; what lies beneath (the headless host, the window or the
// terminal) is the Host's business, and nothing here hands the host out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pc/host.h"
#include "pc/keyboard_buffer.h"
#include "pc/machine_events.h"
#include "pc/machine_setup.h"
#include "pc/mouse_driver.h"
#include "pc/screen_notes.h"
#include "pc/vga.h"

namespace tivro::pc {

class Machine {
 public:
  static constexpr double kTicksPerSecond = 18.2;

  explicit Machine(Host& host);
  Machine(Host& host, const MachineSetup& setup);

  Vga& Video() { return vga_; }
  KeyboardBuffer& Keyboard() { return keyboard_; }
  MouseDriver& Mouse() { return mouse_; }
  ScreenNotes& Notes() { return notes_; }

  // Video BIOS.
  void SetMode(VideoMode mode);
  bool VgaPresent() { return host_.DisplayAvailable(); }

  // Message output on the current screen (also reported to the host). Where
  // the user is, the front end says in the notes.
  void ClearScreen() {
    vga_.ClearScreen();
    notes_.ForgetPictures();
  }
  void Locate(int row, int column) { vga_.Locate(row, column); }
  void Print(std::string_view cp437);
  void SetTextColours(int foreground, int background) {
    vga_.SetTextColours(foreground, background);
  }

  // Keyboard: a read that does not wait gives "", one character, or NUL and
  // the scan code.
  std::string ReadKey();
  void FlushKeyboard() { keyboard_.Flush(); }

  // int 33h.
  void MouseInterrupt(MouseRegisters& registers);

  // Timer and speaker.
  std::uint32_t Ticks() { return host_.Ticks(); }
  static std::uint32_t SecondsToTicks(double seconds);
  void Wait(double seconds);
  void Tone(int hertz, int ticks);

  // DOS.
  const std::string& CommandTail() const { return commandTail_; }
  // The home, ending with '/': the one the setup names, else the directory of
  // the running program.
  std::string HomeDirectory() const;

  // Command processor. RunCommand comes back with the program's exit code;
  // RunProgramInPlace gives the code the front end then ends with.
  int RunCommand(std::string_view cp437Line);
  int RunProgramInPlace(std::string_view cp437Line);

  // Front-end milestones for the event log.
  void NoteError(int number) {
    if (events_) events_->ErrorRaised(number);
  }
  void NoteExit(int code) {
    if (events_) events_->Exited(code);
  }
  void NoteFieldChange(int row, std::string_view key, std::string_view oldCp437,
                       std::string_view newCp437) {
    if (events_) events_->FieldChanged(row, key, oldCp437, newCp437);
  }
  void NoteSave(std::string_view path, int number = 0, std::string_view cause = {},
                std::string_view detail = {}) {
    if (events_) events_->Saved(path, number, cause, detail);
  }

  // The user asked to leave (the window was closed).
  void RequestLeave() { leaveRequested_ = true; }
  bool LeaveRequested() const { return leaveRequested_; }

 private:
  int Execute(std::string_view cp437Line, RunMode mode);

  Host& host_;
  MachineEvents* events_ = nullptr;
  Vga vga_;
  KeyboardBuffer keyboard_;
  MouseDriver mouse_;
  ScreenNotes notes_;
  std::string commandTail_;
  std::optional<std::string> homeDirectory_;
  bool leaveRequested_ = false;
};

}  // namespace tivro::pc

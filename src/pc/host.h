// The backend strategy beneath the emulated PC: where time, input, sound and
// the screen really go. One implementation runs headless on a virtual clock
// with scripted input, one in an SDL window, one in a terminal.
//
// The contract. Who owns what: the host outlives the machine on it; the
// machine is owned by whoever runs the front end (the program, the runner, a
// test) and attached as ThePc() for that run (AttachedPc). A host keeps no
// pointer to the machine beyond a call; it is handed the machine with each
// call that may touch it, and touches only these: the keyboard buffer (its
// input) and the mouse driver (position and buttons); the video adapter, to
// show it (Render, Mode, Generation, the text cursor), and for the console to
// set the text mode and write the text screen, its cursor and blink; the
// screen notes (Notes, read to show the screen as text); Tone, for the
// console's bell; the leave request; and, through the command processor, the
// home and the "not found" message. The front end never sees the host.
// Each call below says what it may call back into and what it may throw;
// beside that, a host throws std::runtime_error only where its device cannot
// be set up (standard input is no terminal), which ends the program. Only the
// machine calls the host, from the front end's one thread.
#pragma once

#include <cstdint>
#include <string_view>

#include "os/command_line.h"

namespace tivro::pc {

class Machine;

enum class RunMode { kComeBack, kInPlace };

class Host {
 public:
  virtual ~Host() = default;

  // Moves pending host input into the keyboard buffer (Push; 15 keys at most,
  // as the BIOS keeps) and the mouse driver, or to the program that has the
  // keys (KeyOwner); may request leaving. Called on every keyboard read that
  // does not wait and every mouse call, before either answers. Never draws,
  // never reads the keyboard, never throws.
  virtual void PumpInput(Machine& machine) = 0;
  // A keyboard read found the buffer empty: the front end polls, and here it
  // rests. May show the rendered screen, rest until input or something due,
  // put input into the buffer or the driver (a script step) and request
  // leaving. The headless host throws headless::Stop here, through the whole
  // front end to its runner, when the script or the virtual time is used up
  // or a step fails.
  virtual void KeyboardIdle(Machine& machine) = 0;

  // The BIOS tick count (18.2 Hz) since the machine started. No call back.
  virtual std::uint32_t Ticks() = 0;
  // Lets at least `ticks` clock ticks pass; meanwhile it may take input as
  // PumpInput does and show the screen. The headless host may throw
  // headless::Stop (the virtual time is used up).
  virtual void WaitTicks(Machine& machine, std::uint32_t ticks) = 0;
  // Starts a tone and returns at once. No call back.
  virtual void StartTone(int hertz, int ticks) = 0;

  // Whether a VGA-class display is there (the window host opens its window
  // here). No call back.
  virtual bool DisplayAvailable() = 0;

  // Runs a command and gives its exit code (that of a command that could not
  // start as UnstartedStatus says). Coming back, the host may run it on the
  // console, which writes the machine's text screen and takes the keys until
  // it ends, taking input and showing the screen meanwhile. In place, the
  // host may give up its window or terminal first; the front end ends with
  // the code. May throw headless::Stop; a test host throws RunTimeError.
  virtual int Run(Machine& machine, const os::CommandLine& command, RunMode mode) = 0;

  // Text the front end printed as a message (code page 437), already on the
  // machine's screen: the one observer of printing, for a terminal or a log.
  // No call back, never throws.
  virtual void Printed(std::string_view /*cp437*/) {}
  // The front end put the pointer somewhere (int 33h function 4); the host
  // may move its own pointer there. Reads the mouse driver only.
  virtual void PointerPlaced(Machine& /*machine*/) {}
};

}  // namespace tivro::pc

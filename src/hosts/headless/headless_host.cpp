#include "hosts/headless/headless_host.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "base/cp437.h"
#include "console/console.h"
#include "os/debug_trace.h"
#include "pc/machine.h"
#include "pc/screenshot.h"

namespace tivro::headless {

HeadlessHost::HeadlessHost(std::vector<Step> script, const Options& options)
    : script_(std::move(script)), options_(options), log_(options.logStream) {
  if (!options_.logPath.empty()) {
    logFile_.open(options_.logPath, std::ios::binary | std::ios::trunc);
    if (!logFile_) throw std::runtime_error("cannot write the event log " + options_.logPath);
    log_ = &logFile_;
  }
}

// When the front end waits for input, the next step comes in.
void HeadlessHost::KeyboardIdle(pc::Machine& machine) {
  ShowWatchers(machine);
  ++now_;
  CheckTimeLimit();
  if (!idleReads_.EmptyRead() || now_ < resumeAt_) return;
  if (next_ == script_.size()) throw Stop{StopReason::kScriptEnd, {}};
  idleReads_.InputCame();
  Apply(machine, script_[next_++]);
}

// The length of a number of ticks, rounded up so that the count surely moves on.
void HeadlessHost::WaitTicks(pc::Machine& machine, std::uint32_t ticks) {
  ShowWatchers(machine);
  now_ += pc::MillisecondsUntil(ticks);
  CheckTimeLimit();
}

// A watcher's failure must not reach the front end's error handler.
void HeadlessHost::ShowWatchers(pc::Machine& machine) {
  try {
    for (const auto& watcher : options_.screenWatchers) watcher(machine, now_);
  } catch (const std::exception& error) {
    throw Stop{StopReason::kError, error.what()};
  }
}

// At the limit the program gets only a moment to end after its hang-up, so
// that the run stops when it should, also for a program that ignores it.
void HeadlessHost::EndAtTimeLimit(console::Console& program) const {
  try {
    CheckTimeLimit();
  } catch (const Stop&) {
    program.HangUp(kTimeLimitGrace);
    throw;
  }
}

void HeadlessHost::CheckTimeLimit() const {
  const auto worked = std::chrono::duration_cast<std::chrono::milliseconds>(worked_).count();
  if (options_.timeLimitMs != 0 &&
      now_ + static_cast<std::uint64_t>(worked) >= options_.timeLimitMs) {
    throw Stop{StopReason::kTimeout, {}};
  }
}

// A program run in place would take the runner with it, so it is run and
// waited for like any other command.
int HeadlessHost::Run(pc::Machine& machine, const os::CommandLine& command, pc::RunMode) {
  if (!options_.executeCommands) return 0;
  FlushLog();
  return RunOnConsole(machine, command);
}

int HeadlessHost::RunOnConsole(pc::Machine& machine, const os::CommandLine& command) {
  auto console = console::Console::Start(machine, command);
  if (!console) return console::UnstartedStatus(command);
  const console::KeyOwner::Lent lent(keys_, *console);
  // The pointer stays where it was for the program; the front end's driver
  // sees none of its moves. A button held when the program started was let
  // go where the front end did not see it.
  pointerX_ = machine.Mouse().X();
  pointerY_ = machine.Mouse().Y();
  struct ReleaseButtons {
    pc::Machine& machine;
    ~ReleaseButtons() { machine.Mouse().ReleaseAll(); }
  } release{machine};
  // All the real time the program is on its way counts, each pass whole, so
  // that the limit holds whatever the program does.
  auto counted = std::chrono::steady_clock::now();
  for (;;) {
    if (const auto code = console->Ended()) {
      ProgramEnded(command.text, *code);
      return *code;
    }
    const bool wrote = console->AwaitOutput(kQuietMs);
    if (wrote || !console->WaitsForInput()) {
      const auto now = std::chrono::steady_clock::now();
      worked_ += now - counted;
      counted = now;
      EndAtTimeLimit(*console);
      continue;
    }
    // The quiet time passes as virtual time instead.
    if (!console->Ended()) ProgramWaits(machine, *console);
    counted = std::chrono::steady_clock::now();
  }
}

// The program waits: virtual time passes, then the next step comes in. A
// wait step's time passes at once, as the program sleeps through it.
void HeadlessHost::ProgramWaits(pc::Machine& machine, console::Console& program) {
  ShowWatchers(machine);
  now_ = std::max(now_ + kQuietMs, resumeAt_);
  EndAtTimeLimit(program);
  if (next_ == script_.size()) throw Stop{StopReason::kScriptEnd, {}};
  Apply(machine, script_[next_++]);
}

// What the front end prints is on the screen and in the log; TIVRO_DEBUG=1
// asks for it on standard error as well.
void HeadlessHost::Printed(std::string_view cp437) {
  TextPrinted(cp437);
  if (!options_.quiet && os::DebugTraceWanted()) std::cerr << Cp437ToUtf8(cp437);
}

// The time first, then the kind and what belongs to it.
void HeadlessHost::Emit(const EventLine& line) {
  if (log_ == nullptr) return;
  EventLine timed;
  timed["t"] = now_;
  timed.update(line);
  // A path or command in another encoding is written with U+FFFD, not refused.
  *log_ << timed.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

void HeadlessHost::ProgramEnded(std::string_view text, int code) {
  auto line = Line("program-end");
  line["cmd"] = text;
  line["code"] = code;
  Emit(line);
}

void HeadlessHost::Stopped(const Stop& stop) {
  auto line = Line("end");
  if (!stop.message.empty()) line["message"] = stop.message;
  line["reason"] = KindOf(stop.reason).name;
  Emit(line);
}

void HeadlessHost::FlushLog() {
  if (log_ != nullptr) log_->flush();
}

// Each step in the log as it is applied, in the script's own words.
void HeadlessHost::Apply(pc::Machine& machine, const Step& step) {
  if (log_ != nullptr) {
    auto line = Line("step");
    line["step"] = StepText(step);
    if (step.line > 0) line["line"] = step.line;
    if (keys_.Program() != nullptr) line["to"] = "program";
    Emit(line);
  }
  switch (step.kind) {
    case StepKind::kKey:
      keys_.Press(machine, step.key);
      break;
    case StepKind::kWait:
      resumeAt_ = now_ + step.milliseconds;
      break;
    case StepKind::kShot:
      TakeScreenshot(machine.Video(), step.file);
      break;
    default:
      if (keys_.Program() != nullptr) {
        ApplyToProgram(*keys_.Program(), step);
      } else {
        ApplyToFrontEnd(machine, step);
      }
      break;
  }
}

void HeadlessHost::ApplyToFrontEnd(pc::Machine& machine, const Step& step) {
  switch (step.kind) {
    case StepKind::kMove:
      machine.Mouse().MoveTo(step.x, step.y);
      break;
    case StepKind::kDown:
    case StepKind::kUp:
      PressButton(machine.Mouse(), step.button, step.kind == StepKind::kDown);
      break;
    case StepKind::kClick:
      machine.Mouse().MoveTo(step.x, step.y);
      PressButton(machine.Mouse(), step.button, true);
      machine.Mouse().SetButton(step.button, false);  // once a status read has seen it
      break;
    case StepKind::kKey:
    case StepKind::kWheel:
    case StepKind::kWait:
    case StepKind::kShot:
      break;
  }
}

namespace {

// libvterm's numbers of the buttons.
int TerminalButton(pc::MouseButtonBit button) {
  switch (button) {
    case pc::kLeftButton:
      return 1;
    case pc::kMiddleButton:
      return 2;
    case pc::kRightButton:
      return 3;
  }
  return 1;
}

}  // namespace

// The text screen's cells are 8x16 pixels; below its 25 rows is the last.
void HeadlessHost::ApplyToProgram(console::Console& program, const Step& step) {
  if (step.kind == StepKind::kMove || step.kind == StepKind::kClick) {
    pointerX_ = step.x;
    pointerY_ = step.y;
  }
  const int row = std::min(pointerY_ / pc::Vga::kCellHeight, pc::Vga::kTextRows - 1);
  const int column = pointerX_ / pc::Vga::kCellWidth;
  switch (step.kind) {
    case StepKind::kMove:
      program.MouseMove(row, column);
      break;
    case StepKind::kDown:
    case StepKind::kUp:
      program.MouseButton(TerminalButton(step.button), step.kind == StepKind::kDown, row, column);
      break;
    case StepKind::kClick:
      program.MouseButton(TerminalButton(step.button), true, row, column);
      program.MouseButton(TerminalButton(step.button), false, row, column);
      break;
    case StepKind::kWheel:
      for (int turn = 0; turn < step.turns; ++turn) program.Wheel(step.wheelUp, row, column);
      break;
    case StepKind::kKey:
    case StepKind::kWait:
    case StepKind::kShot:
      break;
  }
}

// A click that no poll has seen yet is let go before the next button step.
void HeadlessHost::PressButton(pc::MouseDriver& mouse, pc::MouseButtonBit button, bool down) {
  mouse.LetGoHeldReleases();
  mouse.SetButton(button, down);
}

void HeadlessHost::TakeScreenshot(pc::Vga& video, const std::string& file) const {
  std::filesystem::path path(file);
  if (!options_.screenshotDirectory.empty() && path.is_relative()) {
    path = std::filesystem::path(options_.screenshotDirectory) / path;
  }
  try {
    pc::WriteScreenshot(video.Render(), path.string());
  } catch (const std::exception& error) {
    throw Stop{StopReason::kError, error.what()};
  }
}

}  // namespace tivro::headless

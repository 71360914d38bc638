#include "services/platform/headless/headless_host.h"

#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "services/cp437.h"
#include "services/platform/machine.h"
#include "services/platform/screenshot.h"

namespace tivro::pc::headless {

HeadlessHost::HeadlessHost(std::vector<Step> script, const Options& options)
    : script_(std::move(script)), options_(options), log_(options.logStream) {
  if (!options_.logPath.empty()) {
    logFile_.open(options_.logPath, std::ios::binary | std::ios::trunc);
    if (!logFile_) throw std::runtime_error("cannot write the event log " + options_.logPath);
    log_ = &logFile_;
  }
}

// The front end waits for input when it has read the keyboard and found
// nothing twice in a row: then the next step comes in.
void HeadlessHost::KeyboardIdle(Machine& machine) {
  ++now_;
  CheckTimeLimit();
  if (++emptyReads_ < 2 || now_ < resumeAt_) return;
  if (next_ == script_.size()) throw Stop{StopReason::kScriptEnd, {}};
  emptyReads_ = 0;
  Apply(machine, script_[next_++]);
}

// floor(ms * 18.2 / 1000), in integers.
std::uint32_t HeadlessHost::Ticks() {
  return static_cast<std::uint32_t>(now_ * 182 / 10'000);
}

// The length of a number of ticks, rounded up so that the count surely moves on.
std::uint64_t HeadlessHost::TicksToMilliseconds(std::uint32_t ticks) {
  return (std::uint64_t{ticks} * 10'000 + 181) / 182;
}

void HeadlessHost::WaitTicks(Machine&, std::uint32_t ticks) {
  now_ += TicksToMilliseconds(ticks);
  CheckTimeLimit();
}

void HeadlessHost::StartTone(int, int ticks) {
  if (ticks > 0) now_ += TicksToMilliseconds(static_cast<std::uint32_t>(ticks));
}

void HeadlessHost::CheckTimeLimit() const {
  if (options_.timeLimitMs != 0 && now_ >= options_.timeLimitMs)
    throw Stop{StopReason::kTimeout, {}};
}

// A program run in place would take the runner with it, so it is run and
// waited for like any other command.
int HeadlessHost::Run(Machine& machine, const CommandLine& command, RunMode) {
  if (!options_.executeCommands) return 0;
  FlushLog();
  return ExecuteCommand(machine, command, RunMode::kComeBack);
}

void HeadlessHost::Printed(std::string_view cp437) {
  if (!options_.quiet) std::cerr << Cp437ToUtf8(cp437);
}

// A click is released once the front end has seen its button down.
void HeadlessHost::MouseCalled(Machine& machine, int function) {
  if (function != 3 || !pendingRelease_) return;
  if ((machine.Mouse().ButtonBits() & *pendingRelease_) == 0) return;
  machine.Mouse().SetButton(*pendingRelease_, false);
  pendingRelease_.reset();
}

void HeadlessHost::Record(nlohmann::json event) {
  if (log_ == nullptr) return;
  nlohmann::ordered_json line;
  line["t"] = now_;
  line["ev"] = event["ev"];
  for (auto& [key, value] : event.items()) line[key] = std::move(value);
  *log_ << line.dump() << '\n';
}

void HeadlessHost::FlushLog() {
  if (log_ != nullptr) log_->flush();
}

void HeadlessHost::Apply(Machine& machine, const Step& step) {
  switch (step.kind) {
    case StepKind::kKey:
      machine.Keyboard().Push(step.key);  // a full buffer drops it, as the BIOS does
      break;
    case StepKind::kMove:
      machine.Mouse().MoveTo(step.x, step.y);
      break;
    case StepKind::kDown:
    case StepKind::kUp:
      PressButton(machine, step.button, step.kind == StepKind::kDown);
      break;
    case StepKind::kClick:
      machine.Mouse().MoveTo(step.x, step.y);
      PressButton(machine, step.button, true);
      pendingRelease_ = step.button;
      break;
    case StepKind::kWait:
      resumeAt_ = now_ + step.milliseconds;
      break;
    case StepKind::kShot:
      TakeScreenshot(machine, step.file);
      break;
  }
}

// A click that no poll has seen yet is let go before the next button step.
void HeadlessHost::PressButton(Machine& machine, MouseButtonBit button, bool down) {
  if (pendingRelease_) machine.Mouse().SetButton(*pendingRelease_, false);
  pendingRelease_.reset();
  machine.Mouse().SetButton(button, down);
}

void HeadlessHost::TakeScreenshot(Machine& machine, const std::string& file) const {
  std::filesystem::path path(file);
  if (!options_.screenshotDirectory.empty() && path.is_relative()) {
    path = std::filesystem::path(options_.screenshotDirectory) / path;
  }
  try {
    WriteScreenshot(machine.Video().Render(), path.string());
  } catch (const std::exception& error) {
    throw Stop{StopReason::kError, error.what()};
  }
}

}  // namespace tivro::pc::headless

#include "console/console.h"

#include <poll.h>

#include <array>
#include <chrono>

#include "console/session_activity.h"
#include "pc/machine.h"

namespace tivro::console {
namespace {

// The bell: a short tone of the speaker.
constexpr int kBellHertz = 800;
constexpr int kBellTicks = 2;

// After the program has ended, what is still on its way is waited for this
// long at a time, and not longer in all than the grace: something it left
// behind may write on.
constexpr int kLastOutputMs = 50;

// What one look takes of the program's output at most: 256 KiB in reads of
// 16 KiB, and no more than the emulator takes in about 10 ms.
constexpr std::size_t kReadSize = 16384;
constexpr int kReadsAtATime = 16;
constexpr std::chrono::milliseconds kLookTime{10};

}  // namespace

int UnstartedStatus(const os::CommandLine& command) {
  return command.program.empty() ? 0 : os::kNotFoundStatus;
}

std::optional<Console> Console::Start(pc::Machine& machine, const os::CommandLine& command) {
  if (command.program.empty()) return std::nullopt;
  const auto path = pc::FindCommand(machine, command);
  if (!path) return std::nullopt;
  if (machine.Video().Mode() != pc::VideoMode::kText) machine.SetMode(pc::VideoMode::kText);
  auto session = PtySession::Start(*path, command, ConsoleScreen::kRows, ConsoleScreen::kColumns);
  if (!session) {
    pc::ReportNotFound(machine);
    return std::nullopt;
  }
  return Console(machine, std::move(*session));
}

Console::Console(pc::Machine& machine, PtySession session)
    : machine_(&machine), session_(std::make_unique<PtySession>(std::move(session))) {
  screen_ = std::make_unique<ConsoleScreen>(
      [program = session_.get()](std::string_view bytes) { program->Write(bytes); });
  machine.Video().SetBlinkEnabled(false);
  screen_->StartFrom(machine.Video());
  Show();
}

Console::~Console() {
  if (!screen_) return;  // moved from
  if (!exitCode_) HangUp();
  machine_->Video().ShowTextCursor(false);
  machine_->Video().SetBlinkEnabled(true);
}

// A program that writes without pause would keep the host here for ever;
// after a few reads or milliseconds the host gets its turn (events, a present,
// the time limit) again.
bool Console::TakeOutput() {
  std::array<char, kReadSize> buffer;
  bool any = false;
  const auto until = std::chrono::steady_clock::now() + kLookTime;
  for (int read = 0; read < kReadsAtATime && std::chrono::steady_clock::now() < until; ++read) {
    const std::size_t got = session_->Read(buffer.data(), buffer.size());
    if (got == 0) break;
    screen_->Write(std::string_view(buffer.data(), got));
    any = true;
  }
  if (any) Show();
  return any;
}

bool Console::AwaitOutput(int milliseconds) {
  if (TakeOutput()) return true;
  if (session_->Closed()) {
    session_->AwaitExit(milliseconds);
    return false;
  }
  pollfd terminal{session_->Terminal(), POLLIN, 0};
  if (::poll(&terminal, 1, milliseconds) <= 0) return false;
  return TakeOutput();
}

void Console::Show() {
  screen_->ShowOn(machine_->Video());
  if (screen_->TakeBells() > 0) machine_->Tone(kBellHertz, kBellTicks);
}

std::optional<int> Console::Ended() {
  if (exitCode_) return exitCode_;
  const auto code = session_->PollExit();
  if (!code) return std::nullopt;
  const auto until = std::chrono::steady_clock::now() + os::kHangUpGrace;
  while (AwaitOutput(kLastOutputMs) && std::chrono::steady_clock::now() < until) {
  }
  exitCode_ = session_->HangUp(os::kHangUpGrace);
  return exitCode_;
}

bool Console::WaitsForInput() const {
  // One that closed the terminal reads nothing from it: no look at its processes.
  if (session_->Closed()) return false;
  return SessionWaitsForTerminal(session_->Session(), session_->TerminalName());
}

void Console::Press(const TerminalKey& key) {
  screen_->Press(key);
}

void Console::Type(std::string_view utf8) {
  screen_->Type(utf8);
}

void Console::Wheel(bool up, int row, int column) {
  screen_->Wheel(up, row, column);
}

void Console::MouseMove(int row, int column) {
  screen_->MouseMove(row, column);
}

void Console::MouseButton(int button, bool down, int row, int column) {
  screen_->MouseButton(button, down, row, column);
}

int Console::HangUp(std::chrono::milliseconds grace) {
  TakeOutput();
  exitCode_ = session_->HangUp(grace);
  return *exitCode_;
}

}  // namespace tivro::console

#include "hosts/terminal/terminal_host.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "base/cp437.h"
#include "hosts/terminal/terminal_modes.h"
#include "hosts/terminal/terminal_trace.h"
#include "os/debug_trace.h"
#include "pc/command_processor.h"
#include "pc/machine.h"

namespace tivro::terminal {
namespace {

constexpr int kQueryTimeoutMs = 300;

// How long the end waits for the answers to the start's queries.
constexpr int kLateAnswersMs = 500;

bool MetaBytes(const TerminalCapabilities& capabilities) {
  return MetaBytesFor(capabilities.codeset);
}

std::unique_ptr<TerminalInput> InputFor(const TerminalCapabilities& capabilities) {
  try {
    return std::make_unique<TerminalInput>(capabilities.term, capabilities.utf8,
                                           MetaBytes(capabilities));
  } catch (const std::exception&) {
    // a type without terminfo
    return std::make_unique<TerminalInput>("xterm", capabilities.utf8, MetaBytes(capabilities));
  }
}

std::string CannotPlaceTheCursor(const std::string& term) {
  return fmt::format(
      "the terminal type \"{}\" cannot place the cursor; the setup screen needs one that can "
      "(TERM=xterm, TERM=linux, ...)",
      term);
}

TerminalCapabilities FoundInEnvironment() {
  return CapabilitiesFromEnvironment([](const char* name) { return std::getenv(name); });
}

}  // namespace

TerminalHost::TerminalHost(std::string title)
    : title_(std::move(title)), start_(std::chrono::steady_clock::now()) {}

TerminalHost::~TerminalHost() {
  End();
}

void TerminalHost::Start() {
  if (started_) return;
  started_ = true;
  ReadEnvironment();
  if (!capabilities_.cursorAddressing) {
    throw std::runtime_error(CannotPlaceTheCursor(capabilities_.term));
  }
  session_.Enter();
  input_ = InputFor(capabilities_);
  QueriesAsked asked = QueryTerminal(capabilities_, session_, *input_, kQueryTimeoutMs);
  early_ = std::move(asked.others);
  rounds_ = asked.rounds;
  input_->SetNumbering(capabilities_.traits.keys);
  input_->SetEighthBitAlt(capabilities_.traits.meta == MetaEscape::kEighthBit);
  capabilities_.TakeSize(Size());
  if (capabilities_.forcedWay == "pixels" && capabilities_.Way() != ShowingWay::kPixels) {
    fallbackNote_ = fmt::format(
        "{}: TIVRO_TERMINAL=pixels, but the terminal shows no images (sixel, kitty, iTerm2): "
        "the screen is shown in cells\n",
        title_);
  }
  // Presses and releases in SGR form: clicks are all the screen needs.
  if (capabilities_.traits.mouse) {
    session_.TurnOn(mode::kButtonReports);
    session_.TurnOn(mode::kSgrReports);
  }
  if (capabilities_.traits.mouse && capabilities_.pixelMouse) {
    session_.TurnOn(mode::kSgrPixelReports);
  }
  // Alt+letter as ESC and the letter, which no character set confuses with a letter.
  if (capabilities_.TurnOnMetaEscape()) session_.TurnOn(mode::kMetaSendsEscape);
  // A paste comes marked, so that its text is never taken for keys.
  session_.TurnOn(mode::kBracketedPaste);
  screen_ = std::make_unique<TerminalScreen>(capabilities_);
  os::TraceDecision(CapabilitiesLine(capabilities_));
}

// Once, when the display is first asked for or the screen first shown.
void TerminalHost::ReadEnvironment() {
  if (environmentRead_) return;
  environmentRead_ = true;
  capabilities_ = FoundInEnvironment();
  if (!capabilities_.ignored.empty()) fmt::print(stderr, "{}: {}\n", title_, capabilities_.ignored);
}

void TerminalHost::End() {
  if (!session_.Active()) return;
  TakeLateAnswers();
  session_.Leave();
  WriteMessages();
  // Said where the user sees it: after the screen is gone.
  std::fputs(fallbackNote_.c_str(), stderr);
  fallbackNote_.clear();
}

// After an early end the answers to the start's queries may still be on
// their way: they are read while the terminal is raw, instead of being left
// on the shell's command line. The terminal answers in order, so once the
// last query's answer is in, all are; the wait is bounded for one that never
// answers. Input that came meanwhile is held as any other.
void TerminalHost::TakeLateAnswers() {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(kLateAnswersMs);
  constexpr int kMostReads = 64;
  for (int reads = 0; reads < kMostReads; ++reads) {
    const bool waiting = input_->PrimaryAttributesAnswers() < rounds_;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    std::string bytes;
    if (!session_.Read(bytes, waiting ? static_cast<int>(std::max<long>(left, 0)) : 0)) break;
    input_->Push(bytes);
    while (const auto event = input_->Next()) Hold(*event);
    if (bytes.empty() && (!waiting || left <= 0)) break;
  }
}

// The screen goes, for good or for a program: what the front end printed on
// it since it was last shown stays readable on the terminal's own screen.
void TerminalHost::WriteMessages() {
  std::fwrite(messages_.data(), 1, messages_.size(), stdout);
  if (!messages_.empty() && messages_.back() != '\n') std::fputc('\n', stdout);
  std::fflush(stdout);
  messages_.clear();
}

// A terminal that cannot show the screen is as no display: the front end
// says so and ends with the status for it.
bool TerminalHost::DisplayAvailable() {
  if (!started_) {
    ReadEnvironment();
    if (!capabilities_.cursorAddressing) {
      const std::string line =
          fmt::format("{}: {}\n", title_, CannotPlaceTheCursor(capabilities_.term));
      std::fputs(line.c_str(), stderr);
      cause_.Hold(line);
      return false;
    }
  }
  Start();
  return true;
}

TerminalSize TerminalHost::Size() const {
  return capabilities_.Believed(session_.Size());
}

// ---- input ----

void TerminalHost::PumpInput(pc::Machine& machine) {
  if (!started_) return;
  for (const TerminalEvent& event : early_) Hold(event);
  early_.clear();
  Await(machine, 0);
}

void TerminalHost::Await(pc::Machine& machine, int milliseconds) {
  std::string bytes;
  if (!session_.Read(bytes, milliseconds)) machine.RequestLeave();  // the connection is gone
  if (session_.TakeRedrawNeed()) {
    screen_->DrawAllAgain();
    InputCame();
  }
  const bool nothingCame = bytes.empty();
  input_->Push(bytes);
  // A lone ESC is the Esc key once the wait for the rest of a sequence is over.
  const bool force = nothingCame && milliseconds > 0;
  while (const auto event = input_->Next(force)) Hold(*event);
  Feed(machine);
}

// Nothing acts on a screen that the terminal is too small to show: such
// input goes, with the terminal's bell. ESC leaves, as the message says.
void TerminalHost::Feed(pc::Machine& machine) {
  if (held_.Empty()) return;
  if (!screen_->Fits(machine.Video(), Size())) {
    constexpr std::uint8_t kEscape = 0x1B;
    if (held_.HoldsCharacter(kEscape)) machine.RequestLeave();
    held_.Clear();
    session_.Write("\a");
    return;
  }
  if (held_.Feed(machine)) InputCame();
  // A paste where no text is typed runs nothing: it goes, with the bell.
  if (held_.TakeRefusedPaste()) session_.Write("\a");
}

void TerminalHost::Hold(const TerminalEvent& event) {
  if (const auto* key = std::get_if<pc::Key>(&event)) {
    held_.Hold(*key);
  } else if (const auto* report = std::get_if<MouseReport>(&event)) {
    held_.Hold(ActionFor(*report));
  } else if (const auto* paste = std::get_if<PastedKeys>(&event)) {
    held_.Hold(pc::HeldPaste{paste->keys});
  } else if (const auto* choice = std::get_if<AltOrCharacter>(&event)) {
    held_.Hold(pc::HeldAltOrCharacter{choice->alt, choice->character});
  }
}

pc::MouseAction TerminalHost::ActionFor(const MouseReport& report) const {
  pc::MouseAction action;
  action.at = ScreenPointFor(report, screen_->Pointer(Size()));
  action.down = report.kind == MouseReport::Kind::kPress;
  if (report.kind == MouseReport::Kind::kDrag) return action;
  switch (report.button) {
    case 1:
      action.button = pc::kLeftButton;
      break;
    case 2:
      action.button = pc::kMiddleButton;
      break;
    case 3:
      action.button = pc::kRightButton;
      break;
    default:
      break;  // a move, or the wheel
  }
  return action;
}

// ---- time, idling and showing ----

std::uint64_t TerminalHost::Milliseconds() const {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - start_)
                                        .count());
}

// Held input goes in as the buffer empties.
void TerminalHost::Tend(pc::Machine& machine) {
  Present(machine);
  Feed(machine);
}

// Nothing is due until input comes, but the rest of a key sequence.
void TerminalHost::RestUntilInput(pc::Machine& machine) {
  Await(machine, input_->Incomplete() ? input_->WaitMilliseconds() : -1);
}

void TerminalHost::RestAtMost(pc::Machine& machine, std::uint64_t milliseconds) {
  Await(machine, static_cast<int>(std::min<std::uint64_t>(milliseconds, INT32_MAX)));
}

void TerminalHost::StartTone(int /*hertz*/, int /*ticks*/) {
  if (started_ && session_.Active() && capabilities_.Way() == ShowingWay::kText)
    session_.Write("\a");
}

void TerminalHost::Present(pc::Machine& machine) {
  Start();
  const std::string bytes = screen_->Update(machine.Video(), Size(), machine.Notes());
  if (!bytes.empty()) session_.Write(bytes);
  // The terminal answers in order: once it answered the query sent after
  // the first step, it has shown that step. Answers beyond those awaited
  // (a reader between program and terminal, as Fenrir, answers too) stand
  // for none of this query.
  if (const std::string second = screen_->SecondStep(); !second.empty()) {
    session_.Write("\x1b[c");
    rounds_ = std::max(rounds_, input_->PrimaryAttributesAnswers()) + 1;
    TakeLateAnswers();
    session_.Write(second);
  }
  if (refusals_ != machine.Notes().Refusals()) {
    refusals_ = machine.Notes().Refusals();
    if (capabilities_.Way() == ShowingWay::kText) session_.Write("\a");
  }
}

// ---- programs and messages ----

int TerminalHost::Run(pc::Machine& machine, const os::CommandLine& command, pc::RunMode mode) {
  std::fflush(nullptr);
  if (!session_.Active()) return pc::ExecuteCommand(machine, command, mode);
  if (mode == pc::RunMode::kInPlace) {
    End();
    return pc::ExecuteCommand(machine, command, mode);
  }
  // What was printed for the program ("Lade Hilfedatei ...") is shown on
  // the screen while the program starts, and goes with it.
  Present(machine);
  messages_.clear();
  TakeLateAnswers();
  session_.LendToProgram();
  const int code = pc::ExecuteCommand(machine, command, mode);
  session_.TakeBack();
  screen_->DrawAllAgain();
  // A button held when the program started was released where nobody saw it.
  machine.Mouse().ReleaseAll();
  return code;
}

void TerminalHost::Printed(std::string_view cp437) {
  const std::string codeset =
      started_ ? capabilities_.codeset
               : LocaleCodesetFrom([](const char* name) { return std::getenv(name); });
  // CR and LF are the same bytes in every character set: the line ends may go first.
  const std::string text = TerminalCharset(codeset).FromUtf8(Cp437ToTerminalText(cp437));
  if (session_.Active()) {
    messages_ += text;
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
  cause_.AfterWritten(text);
}

}  // namespace tivro::terminal

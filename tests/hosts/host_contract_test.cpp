// The contract of host.h as one table of cases, run against each host that
// can run here: the headless host, the window on SDL's offscreen driver and
// the terminal host on a pseudo-terminal. The mouse driver's own rules for
// held releases are seen here through each host.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "hosts/headless/script.h"
#include "hosts/headless/stop.h"
#include "hosts/sdl/offscreen_driver.h"
#include "hosts/sdl/sdl_host.h"
#include "hosts/terminal/terminal_host.h"
#include "pc/machine.h"
#include "support/synthetic_input.h"

namespace tivro::pc {
namespace {

constexpr int kLeft = 1;
constexpr int kRight = 3;

// A button of the user's mouse going down or up (SDL's numbers: 1 left, 3 right).
struct ButtonEvent {
  int button = kLeft;
  bool down = true;
};

// A host and the way a user's input reaches it.
class HostUnderTest {
 public:
  virtual ~HostUnderTest() = default;
  virtual Host& Get() = 0;
  // Why the host cannot run here; empty when it can.
  virtual std::string Unavailable() { return {}; }
  // A left click at a point of the screen, down and up before the front end looks.
  virtual void QuickClick(int x, int y) = 0;
  // Every button event of a run, told before the host is made; a scripted host
  // takes them so.
  virtual void Script(const std::vector<ButtonEvent>&) {}
  // Button events that come now, before the front end looks.
  virtual void Send(const std::vector<ButtonEvent>&) {}
  // The keyboard reads that find nothing before input told so is in: a
  // scripted host takes a step on each pair.
  virtual std::size_t ReadsToLetIn(std::size_t /*events*/) { return 2; }
  // Letters typed now, before the front end looks (by a host that takes
  // input the front end has not asked for: see HostsThatTypeAhead).
  virtual void TypeAhead(const std::string& /*letters*/) {}
  // F5 pressed a moment after the front end starts to look.
  virtual void PressF5Later() = 0;
};

// A moment for a user: a front end polling without pause reads the keyboard
// thousands of times meanwhile.
constexpr auto kUserMoment = std::chrono::milliseconds(300);

// Does something a moment from now, and is done with it when it goes.
class Later {
 public:
  ~Later() {
    if (thread_.joinable()) thread_.join();
  }
  void Do(std::function<void()> what) {
    thread_ = std::thread([what = std::move(what)] {
      std::this_thread::sleep_for(kUserMoment);
      what();
    });
  }

 private:
  std::thread thread_;
};

class Headless : public HostUnderTest {
 public:
  Host& Get() override {
    if (!host_) Make({});
    return *host_;
  }
  // The click is the script's one step.
  void QuickClick(int x, int y) override {
    Make(headless::ParseScript("click left " + std::to_string(x) + " " + std::to_string(y)));
  }
  // One step for each event, each coming in when the front end waits.
  void Script(const std::vector<ButtonEvent>& events) override {
    std::string script;
    for (const auto& [button, down] : events) {
      script += std::string(down ? "down " : "up ") + (button == kLeft ? "left" : "right") + "\n";
    }
    Make(headless::ParseScript(script));
  }
  std::size_t ReadsToLetIn(std::size_t events) override { return 2 * events; }
  void PressF5Later() override { Make(headless::ParseScript("key F5")); }

 private:
  void Make(std::vector<headless::Step> script) {
    headless::Options options;
    options.quiet = true;
    host_ = std::make_unique<headless::HeadlessHost>(std::move(script), options);
  }
  std::unique_ptr<headless::HeadlessHost> host_;
};

class Window : public HostUnderTest {
 public:
  Host& Get() override { return host_; }
  std::string Unavailable() override {
    if (const char* why = testing::NoOffscreenDriver()) return why;
    // The driver is there: a window that does not open fails the test.
    EXPECT_TRUE(host_.OpenWindow()) << "the offscreen driver opened no window: " << SDL_GetError();
    return "";
  }
  void QuickClick(int x, int y) override {
    sdl::synthetic::PushMouseButton(1, true, x, y);
    sdl::synthetic::PushMouseButton(1, false, x, y);
  }
  void Send(const std::vector<ButtonEvent>& events) override {
    for (const auto& [button, down] : events) sdl::synthetic::PushMouseButton(button, down, 30, 40);
  }
  // All at once, as an input method or a paste hands the window text.
  void TypeAhead(const std::string& letters) override { sdl::synthetic::PushText(letters); }
  void PressF5Later() override {
    later_.Do([] { sdl::synthetic::PushKeyDown("F5"); });
  }

 private:
  sdl::SdlHost host_{"tivroset test", "offscreen"};
  Later later_;
};

// The terminal host on a pseudo-terminal: its standard input and output are
// the terminal's side for as long as this lives (the test's own messages go
// there too meanwhile, and to standard error at the end if it failed). A
// thread takes what the host writes and answers its queries at once.
class Terminal : public HostUnderTest {
 public:
  Terminal() {
    winsize size{};
    size.ws_row = 30;
    size.ws_col = 100;
    // Raw from the start, so that typed bytes can be read before the host
    // makes it raw itself.
    termios raw{};
    ::cfmakeraw(&raw);
    if (::openpty(&master_, &slave_, nullptr, &raw, &size) != 0) return;
    Keep("TERM", "xterm");
    Keep("TIVRO_TERMINAL", "cells");
    std::fflush(stdout);
    savedIn_ = ::dup(STDIN_FILENO);
    savedOut_ = ::dup(STDOUT_FILENO);
    ::dup2(slave_, STDIN_FILENO);
    ::dup2(slave_, STDOUT_FILENO);
    drain_ = std::thread([this] { Drain(); });
  }
  ~Terminal() override {
    later_.reset();
    host_.reset();
    std::fflush(stdout);
    if (savedOut_ >= 0) {
      ::dup2(savedIn_, STDIN_FILENO);
      ::dup2(savedOut_, STDOUT_FILENO);
      ::close(savedIn_);
      ::close(savedOut_);
    }
    stop_ = true;
    if (drain_.joinable()) drain_.join();
    if (::testing::Test::HasFailure()) {
      std::fprintf(stderr, "the terminal got:\n%s\n", shown_.c_str());
    }
    for (const auto& [name, value] : kept_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
  }
  Host& Get() override {
    if (!host_) host_ = std::make_unique<terminal::TerminalHost>();
    return *host_;
  }
  std::string Unavailable() override {
    return savedOut_ >= 0 ? "" : "no pseudo-terminal to be had";
  }
  // SGR reports, in cells counted from 1 (the screen's cells are 8x16 pixels).
  void QuickClick(int x, int y) override {
    const std::string at = std::to_string(x / 8 + 1) + ";" + std::to_string(y / 16 + 1);
    Type("\x1b[<0;" + at + "M\x1b[<0;" + at + "m");
  }
  void Send(const std::vector<ButtonEvent>& events) override {
    std::string bytes;
    for (const auto& [button, down] : events) {
      bytes += "\x1b[<" + std::to_string(button == kLeft ? 0 : 2) + ";5;3" + (down ? "M" : "m");
    }
    Type(bytes);
  }
  void TypeAhead(const std::string& letters) override { Type(letters); }
  void PressF5Later() override {
    later_->Do([this] { Write("\x1b[15~"); });
  }

 private:
  void Keep(const std::string& name, const char* value) {
    const char* was = std::getenv(name.c_str());
    kept_.push_back({name, was ? std::optional<std::string>(was) : std::nullopt});
    ::setenv(name.c_str(), value, 1);
  }
  bool Write(const std::string& bytes) {
    return ::write(master_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  }
  // The bytes are there to be read when this returns.
  void Type(const std::string& bytes) {
    if (!Write(bytes)) return;
    pollfd in{slave_, POLLIN, 0};
    ::poll(&in, 1, 2000);
  }
  void Drain() {
    std::string seen;
    while (!stop_) {
      pollfd out{master_, POLLIN, 0};
      if (::poll(&out, 1, 20) <= 0) continue;
      char buffer[4096];
      const ssize_t count = ::read(master_, buffer, sizeof buffer);
      if (count <= 0) continue;
      seen.append(buffer, static_cast<std::size_t>(count));
      // The primary device attributes end the host's queries: a VT220 answers.
      if (seen.find("\x1b[c") != std::string::npos) {
        seen.erase(0, seen.find("\x1b[c") + 3);
        if (!Write("\x1b[?62;c")) return;
      }
      shown_.append(buffer, static_cast<std::size_t>(count));
    }
  }

  int master_ = -1;
  int slave_ = -1;
  int savedIn_ = -1;
  int savedOut_ = -1;
  std::vector<std::pair<std::string, std::optional<std::string>>> kept_;
  std::atomic<bool> stop_{false};
  std::string shown_;  // only the thread writes it, until it is joined
  std::thread drain_;
  std::optional<Later> later_{std::in_place};
  std::unique_ptr<terminal::TerminalHost> host_;
};

struct HostKind {
  const char* name;
  std::function<std::unique_ptr<HostUnderTest>()> make;
};

void PrintTo(const HostKind& kind, std::ostream* out) {
  *out << kind.name;
}

class HostContract : public ::testing::TestWithParam<HostKind> {
 protected:
  void SetUp() override {
    under_ = GetParam().make();
    if (const std::string why = under_->Unavailable(); !why.empty()) GTEST_SKIP() << why;
  }

  // The button bits of one status read (int 33h, function 3).
  static int StatusButtons(Machine& machine) {
    MouseRegisters registers;
    registers.ax = static_cast<std::int16_t>(MouseFunction::kStatus);
    machine.MouseInterrupt(registers);
    return registers.bx;
  }

  std::unique_ptr<HostUnderTest> under_;
};

// From the second empty read on the front end waits: the host rests until
// input comes, and the key is read after a few reads, not thousands.
TEST_P(HostContract, TwoEmptyReadsMeanTheFrontEndWaits) {
  under_->PressF5Later();
  Machine machine(under_->Get());
  const std::string f5{'\0', 63};
  constexpr int kFewReads = 100;
  int reads = 1;
  while (machine.ReadKey() != f5 && reads < kFewReads) ++reads;
  EXPECT_LT(reads, kFewReads);
}

TEST_P(HostContract, AWaitOfNTicksMovesTheClockByAtLeastN) {
  Machine machine(under_->Get());
  for (const std::uint32_t ticks : {0u, 1u, 3u}) {
    SCOPED_TRACE(ticks);
    const std::uint32_t before = machine.Ticks();
    under_->Get().WaitTicks(machine, ticks);
    EXPECT_GE(machine.Ticks() - before, ticks);
  }
}

// Input that came while the front end was busy is in once it has read the
// keyboard and found nothing twice, and a click that was over before it
// looked is seen by exactly one status read.
TEST_P(HostContract, AQuickClickIsInAfterTwoEmptyReadsAndSeenByOneStatusRead) {
  under_->QuickClick(100, 70);
  Machine machine(under_->Get());
  EXPECT_EQ(machine.ReadKey(), "");
  EXPECT_EQ(machine.ReadKey(), "");
  std::vector<int> reads;
  for (int i = 0; i < 3; ++i) reads.push_back(StatusButtons(machine));
  EXPECT_EQ(reads, (std::vector<int>{kLeftButton, 0, 0}));
}

// The buttons as the front end polls them: levels, but no press lost to a
// release that came before a status read saw it.
TEST_P(HostContract, EachPressIsSeenByOneStatusReadAtLeast) {
  struct Batch {
    std::vector<ButtonEvent> events;
    std::vector<int> reads;  // the bits of the status reads that follow
  };
  const struct {
    const char* name;
    std::vector<Batch> batches;
  } cases[] = {
      {"quick click", {{{{kLeft, true}, {kLeft, false}}, {kLeftButton, 0}}}},
      {"double click",
       {{{{kLeft, true}, {kLeft, false}, {kLeft, true}, {kLeft, false}}, {kLeftButton, 0}}}},
      {"held", {{{{kLeft, true}}, {kLeftButton, kLeftButton}}}},
      {"quick right click while left is held",
       {{{{kLeft, true}, {kRight, true}, {kRight, false}},
         {kLeftButton | kRightButton, kLeftButton}}}},
      {"release after a seen press is at once",
       {{{{kLeft, true}}, {kLeftButton}}, {{{kLeft, false}}, {0}}}},
  };
  for (const auto& [name, batches] : cases) {
    SCOPED_TRACE(name);
    const std::unique_ptr<HostUnderTest> under = GetParam().make();
    ASSERT_EQ(under->Unavailable(), "");
    std::vector<ButtonEvent> all;
    for (const Batch& batch : batches)
      all.insert(all.end(), batch.events.begin(), batch.events.end());
    under->Script(all);
    Machine machine(under->Get());
    for (const auto& [events, reads] : batches) {
      under->Send(events);
      for (std::size_t i = 0; i < under->ReadsToLetIn(events.size()); ++i) {
        EXPECT_EQ(machine.ReadKey(), "");
      }
      std::vector<int> seen;
      for (std::size_t i = 0; i < reads.size(); ++i) seen.push_back(StatusButtons(machine));
      EXPECT_EQ(seen, reads);
    }
  }
}

// The hosts whose user can type faster than the front end reads. A script
// is not among them: its key comes in only when the front end has read the
// keyboard and found it empty.
class HostsThatTypeAhead : public HostContract {};

// The window and the terminal hold keys back while the BIOS's buffer of 15 is
// full, as a keyboard controller does: the 16th comes once there is room, in
// its turn.
TEST_P(HostsThatTypeAhead, TheSixteenthKeyIsKeptBackNotLost) {
  const std::string letters = "abcdefghijklmnop";
  under_->TypeAhead(letters);
  Machine machine(under_->Get());
  std::string key;
  for (int i = 0; i < 2 && key.empty(); ++i) key = machine.ReadKey();
  std::string read = key;
  for (std::size_t i = 1; i < letters.size(); ++i) read += machine.ReadKey();
  EXPECT_EQ(read, letters);
}

const HostKind kHeadless{"Headless", [] { return std::make_unique<Headless>(); }};
const HostKind kWindow{"Window", [] { return std::make_unique<Window>(); }};
const HostKind kTerminal{"Terminal", [] { return std::make_unique<Terminal>(); }};

std::string NameOf(const ::testing::TestParamInfo<HostKind>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(EveryHost, HostContract, ::testing::Values(kHeadless, kWindow, kTerminal),
                         NameOf);
INSTANTIATE_TEST_SUITE_P(EveryHost, HostsThatTypeAhead, ::testing::Values(kWindow, kTerminal),
                         NameOf);

}  // namespace
}  // namespace tivro::pc

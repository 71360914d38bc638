// The contract of host.h as one table of cases, run against each host that
// can run here: the headless host, and the window on SDL's offscreen driver.
// (The terminal host needs a terminal; its own tests drive it on one.) The
// mouse driver's own rules for held releases are seen here through each host.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "services/platform/headless/headless_host.h"
#include "services/platform/headless/script.h"
#include "services/platform/headless/stop.h"
#include "services/platform/pc/machine.h"
#include "services/platform/sdl/sdl_host.h"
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
    return host_.OpenWindow() ? "" : "SDL has no offscreen video driver here";
  }
  void QuickClick(int x, int y) override {
    synthetic::PushMouseButton(1, true, x, y);
    synthetic::PushMouseButton(1, false, x, y);
  }
  void Send(const std::vector<ButtonEvent>& events) override {
    for (const auto& [button, down] : events) synthetic::PushMouseButton(button, down, 30, 40);
  }

 private:
  SdlHost host_{"tivroset test", "offscreen"};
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
      // Two empty reads let input in; a scripted host takes a step on each such pair.
      for (std::size_t i = 0; i < 2 * events.size(); ++i) EXPECT_EQ(machine.ReadKey(), "");
      std::vector<int> seen;
      for (std::size_t i = 0; i < reads.size(); ++i) seen.push_back(StatusButtons(machine));
      EXPECT_EQ(seen, reads);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryHost, HostContract,
    ::testing::Values(HostKind{"Headless", [] { return std::make_unique<Headless>(); }},
                      HostKind{"Window", [] { return std::make_unique<Window>(); }}),
    [](const ::testing::TestParamInfo<HostKind>& info) { return info.param.name; });

}  // namespace
}  // namespace tivro::pc

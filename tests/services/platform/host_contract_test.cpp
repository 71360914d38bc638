// The contract of host.h as one table of cases, run against each host that
// can run here: the headless host, and the window on SDL's offscreen driver.
// (The terminal host needs a terminal; its own tests drive it on one.)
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

// A host and the way a user's input reaches it.
class HostUnderTest {
 public:
  virtual ~HostUnderTest() = default;
  virtual Host& Get() = 0;
  // Why the host cannot run here; empty when it can.
  virtual std::string Unavailable() { return {}; }
  // A left click at a point of the screen, down and up before the front end looks.
  virtual void QuickClick(int x, int y) = 0;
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

INSTANTIATE_TEST_SUITE_P(
    EveryHost, HostContract,
    ::testing::Values(HostKind{"Headless", [] { return std::make_unique<Headless>(); }},
                      HostKind{"Window", [] { return std::make_unique<Window>(); }}),
    [](const ::testing::TestParamInfo<HostKind>& info) { return info.param.name; });

}  // namespace
}  // namespace tivro::pc

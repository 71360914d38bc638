#include "pc/real_time_host.h"

#include <gtest/gtest.h>

#include "pc/machine.h"

namespace tivro::pc {
namespace {

// A real-time host whose rests are counted instead of taken.
class CountingHost : public RealTimeHost {
 public:
  int rests = 0;

  void PumpInput(Machine&) override {}
  void StartTone(int, int) override {}
  bool DisplayAvailable() override { return true; }
  int Run(Machine&, const os::CommandLine&, RunMode) override { return 0; }

 private:
  std::uint64_t Milliseconds() const override { return 0; }
  void Tend(Machine&) override {}
  void RestUntilInput(Machine&) override { ++rests; }
  void RestAtMost(Machine&, std::uint64_t) override { ++rests; }
};

// The front end polls the keyboard and finds nothing: after the second empty
// read the host rests until input, unless the program is to leave (a signal,
// the window closed), which the front end must see without waiting for a key.
TEST(RealTimeHost, RestsWhenTheFrontEndWaitsButNotWhenItIsToLeave) {
  for (const bool leave : {false, true}) {
    CountingHost host;
    Machine machine{host};
    if (leave) machine.RequestLeave();
    host.KeyboardIdle(machine);
    EXPECT_EQ(host.rests, 0) << "one empty read is no wait yet";
    host.KeyboardIdle(machine);
    EXPECT_EQ(host.rests, leave ? 0 : 1) << (leave ? "to leave" : "waiting");
  }
}

}  // namespace
}  // namespace tivro::pc

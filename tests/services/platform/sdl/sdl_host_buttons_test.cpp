// The window's mouse buttons as the front end polls them: levels, but no
// press lost to a release that came in the same batch of events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/platform/pc/machine.h"
#include "services/platform/sdl/sdl_host.h"
#include "support/synthetic_input.h"

namespace tivro::pc {
namespace {

constexpr int kLeft = 1;
constexpr int kRight = 3;

struct ButtonEvent {
  int button = kLeft;
  bool down = true;
};

class SdlHostButtons : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!host_.OpenWindow()) GTEST_SKIP() << "SDL has no offscreen video driver here";
  }

  static void Push(const std::vector<ButtonEvent>& events) {
    for (const auto& [button, down] : events) synthetic::PushMouseButton(button, down, 30, 40);
  }

  // The button bits of one status read (int 33h, function 3).
  int StatusButtons() {
    MouseRegisters registers;
    registers.ax = static_cast<std::int16_t>(MouseFunction::kStatus);
    machine_.MouseInterrupt(registers);
    return registers.bx;
  }

  SdlHost host_{"tivroset test", "offscreen"};
  Machine machine_{host_};
};

TEST_F(SdlHostButtons, EachPressIsSeenByOneStatusReadAtLeast) {
  const struct {
    const char* name;
    std::vector<ButtonEvent> events;
    std::vector<int> reads;  // the bits of the status reads that follow
  } cases[] = {
      {"quick click", {{kLeft, true}, {kLeft, false}}, {kLeftButton, 0}},
      {"double click",
       {{kLeft, true}, {kLeft, false}, {kLeft, true}, {kLeft, false}},
       {kLeftButton, 0}},
      {"held", {{kLeft, true}}, {kLeftButton, kLeftButton}},
      {"quick right click while left is held",
       {{kLeft, true}, {kRight, true}, {kRight, false}},
       {kLeftButton | kRightButton, kLeftButton}},
  };
  for (const auto& [name, events, reads] : cases) {
    SCOPED_TRACE(name);
    Push(events);
    for (const int expected : reads) EXPECT_EQ(StatusButtons(), expected);
    Push({{kLeft, false}, {kRight, false}});
    StatusButtons();
  }
}

TEST_F(SdlHostButtons, ReleaseAfterASeenPressIsAtOnce) {
  Push({{kLeft, true}});
  EXPECT_EQ(StatusButtons(), kLeftButton);
  Push({{kLeft, false}});
  EXPECT_EQ(StatusButtons(), 0);
}

}  // namespace
}  // namespace tivro::pc

#include <benchmark/benchmark.h>

#include <string>

#include "frame/front_end.h"
#include "frame/start.h"
#include "hosts/headless/null_host.h"
#include "hosts/headless/runner.h"
#include "hosts/headless/script.h"
#include "pc/current_machine.h"
#include "pc/machine.h"
#include "screen/setup_screen.h"

namespace {

using tivro::pc::Machine;

using tivro::headless::NullHost;

// The front end loaded from the demo home, ready for a full drawing.
struct LoadedFrontEnd {
  NullHost host;
  Machine machine{host, {.homeDirectory = TIVRO_HOME_DIR}};
  tivro::pc::AttachedPc attached{machine};
  LoadedFrontEnd() {
    tivro::StartFrontEnd();
    tivro::LoadSettings();
  }
};

// A full redraw of the setup screen as at start, restart, after help and
// after the defaults button: 26 panels, 25 texts and the five pictures, each
// searched, read and decoded from its file on every drawing.
void BM_RedrawSetupScreen(benchmark::State& state) {
  LoadedFrontEnd frontEnd;
  for (auto _ : state) {
    tivro::DrawSetupScreen();
    benchmark::DoNotOptimize(frontEnd.machine.Video().Framebuffer().data());
  }
}
BENCHMARK(BM_RedrawSetupScreen)->Unit(benchmark::kMicrosecond);

int RunHeadless(const std::string& script) {
  tivro::headless::Options options;
  options.machine.homeDirectory = TIVRO_HOME_DIR;
  options.quiet = true;
  tivro::headless::Runner runner(tivro::headless::ParseScript(script), options);
  return runner.Run([] { return tivro::FrontEndMain(); });
}

// Start, load, full drawing, up to the first idle poll of the event loop.
void BM_HeadlessStartToFirstIdlePoll(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(RunHeadless(""));
}
BENCHMARK(BM_HeadlessStartToFirstIdlePoll)->Unit(benchmark::kMillisecond);

// 200 steps: toggles, edits and clicks, each with its click feedback and waits.
std::string TwoHundredSteps() {
  std::string script;
  for (int i = 0; i < 25; ++i) {
    script +=
        "key F10\nkey b\nkey c\nkey F5\ntype X\nkey Backspace\nkey Enter\nclick left 100 360\n";
  }
  return script;
}

void BM_HeadlessTwoHundredSteps(benchmark::State& state) {
  const std::string script = TwoHundredSteps();
  for (auto _ : state) benchmark::DoNotOptimize(RunHeadless(script));
}
BENCHMARK(BM_HeadlessTwoHundredSteps)->Unit(benchmark::kMillisecond);

}  // namespace

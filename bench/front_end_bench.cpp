#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

#include "frame/front_end.h"
#include "frame/start.h"
#include "quiet_host.h"
#include "screen/setup_screen.h"
#include "services/platform/current_machine.h"
#include "services/platform/dos_files.h"
#include "services/platform/headless/runner.h"
#include "services/platform/headless/script.h"
#include "services/platform/machine.h"

namespace {

using tivro::pc::Machine;

using tivro::bench::QuietHost;

// A home built moments ago is read anew on every drawing until its files
// have settled; the drawings measured are those of a home left alone.
void WaitUntilSettled(const std::string& home) {
  for (int tries = 0; tries < 100; ++tries) {
    if (tivro::pc::SettledStamp(home) && tivro::pc::SettledStamp(home + "tivro.2")) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

// The front end loaded from the demo home, ready for a full drawing.
struct LoadedFrontEnd {
  QuietHost host;
  Machine machine{host};
  LoadedFrontEnd() {
    WaitUntilSettled(TIVRO_HOME_DIR "/");
    tivro::pc::AttachPc(&machine);
    machine.SetHomeDirectory(TIVRO_HOME_DIR);
    tivro::StartFrontEnd();
    tivro::LoadSettings();
  }
  ~LoadedFrontEnd() { tivro::pc::AttachPc(nullptr); }
};

// The full drawing, pictures read from their files included.
void BM_DrawSetupScreen(benchmark::State& state) {
  LoadedFrontEnd frontEnd;
  for (auto _ : state) {
    tivro::DrawSetupScreen();
    benchmark::DoNotOptimize(frontEnd.machine.Video().Framebuffer().data());
  }
}
BENCHMARK(BM_DrawSetupScreen);

// The first drawing on a machine just started: nothing composed on it yet.
// Panels gathered once are kept for the process, so only the machine is new.
void BM_FirstDrawSetupScreen(benchmark::State& state) {
  for (auto _ : state) {
    LoadedFrontEnd frontEnd;
    const auto start = std::chrono::steady_clock::now();
    tivro::DrawSetupScreen();
    benchmark::DoNotOptimize(frontEnd.machine.Video().Framebuffer().data());
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(BM_FirstDrawSetupScreen)->UseManualTime();

// The yardstick the drawing is held against: two plain fills of the whole screen.
void BM_TwoFullScreenFills(benchmark::State& state) {
  LoadedFrontEnd frontEnd;
  tivro::pc::Vga& video = frontEnd.machine.Video();
  for (auto _ : state) {
    video.FillBox(0, 0, 639, 479, 3);
    video.FillBox(0, 0, 639, 479, 4);
    benchmark::DoNotOptimize(video.Framebuffer().data());
  }
}
BENCHMARK(BM_TwoFullScreenFills);

int RunHeadless(const std::string& script) {
  tivro::pc::headless::Options options;
  options.homeDirectory = TIVRO_HOME_DIR;
  options.quiet = true;
  tivro::pc::headless::Runner runner(tivro::pc::headless::ParseScript(script), options);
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

// The cells way of the terminal host: what a keystroke in the field editor
// and a full redraw send, and how long turning a changed screen into those
// bytes takes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "frame/front_end.h"
#include "hosts/headless/runner.h"
#include "hosts/headless/script.h"
#include "hosts/terminal/cell_painter.h"
#include "hosts/terminal/cell_renderer.h"
#include "hosts/terminal/terminal_screen.h"
#include "pc/current_machine.h"
#include "pc/host.h"
#include "pc/machine.h"

namespace {

using tivro::pc::ScreenImage;
using tivro::terminal::CellPainter;
using tivro::terminal::CellRenderer;
using tivro::terminal::ColourDepth;

ScreenImage ScreenAfter(const std::string& script) {
  tivro::headless::Options options;
  options.machine.homeDirectory = TIVRO_HOME_DIR;
  options.quiet = true;
  tivro::headless::Runner runner(tivro::headless::ParseScript(script), options);
  runner.Run([] { return tivro::FrontEndMain(); });
  return runner.Pc().Video().Render();
}

// The field editor of row F5 before and after one more typed character:
// what the terminal is sent, and the time from the changed screen to the bytes.
void BM_CellsKeystrokeInTheEditor(benchmark::State& state) {
  const ScreenImage before = ScreenAfter("key F5\ntype X");
  const ScreenImage after = ScreenAfter("key F5\ntype XY");
  CellRenderer renderer;
  CellPainter painter(static_cast<ColourDepth>(state.range(0)));
  painter.Update(renderer.Graphics(before));
  std::size_t bytes = 0;
  bool forth = true;
  for (auto _ : state) {
    const std::string out = painter.Update(renderer.Graphics(forth ? after : before));
    bytes += out.size();
    forth = !forth;
  }
  state.counters["bytes"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CellsKeystrokeInTheEditor)
    ->Arg(static_cast<int>(ColourDepth::kTrueColour))
    ->Arg(static_cast<int>(ColourDepth::k256))
    ->Arg(static_cast<int>(ColourDepth::k16))
    ->Unit(benchmark::kMicrosecond);

// The whole start screen to a terminal that shows nothing yet.
void BM_CellsFullRedraw(benchmark::State& state) {
  const ScreenImage start = ScreenAfter("");
  std::size_t bytes = 0;
  for (auto _ : state) {
    CellRenderer renderer;
    CellPainter painter(static_cast<ColourDepth>(state.range(0)));
    bytes += painter.Update(renderer.Graphics(start)).size();
  }
  state.counters["bytes"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CellsFullRedraw)
    ->Arg(static_cast<int>(ColourDepth::kTrueColour))
    ->Arg(static_cast<int>(ColourDepth::k256))
    ->Arg(static_cast<int>(ColourDepth::k16))
    ->Unit(benchmark::kMillisecond);

// A host that types into the editor of row F5 as a user would, one key each
// time the front end has nothing to do, and shows the screen as the terminal
// host does: the time from a key put in to the terminal's bytes made.
class Typist : public tivro::pc::Host {
 public:
  explicit Typist(int keys) : keys_(keys), screen_(Capabilities()) {}

  void PumpInput(tivro::pc::Machine&) override {}
  void KeyboardIdle(tivro::pc::Machine& machine) override {
    const std::string out = screen_.Update(machine.Video(), {80, 30, 0, 0});
    if (waiting_ && !out.empty()) {
      total_ += Clock::now() - typed_;
      ++shown_;
      waiting_ = false;
    }
    if (++idles_ < 2) return;
    waiting_ = false;  // a key that changed nothing (the field is full) is not counted
    idles_ = 0;
    if (sent_ == 0) {
      machine.Keyboard().Push({0, 63});  // F5
    } else if (sent_ <= keys_) {
      machine.Keyboard().Push({static_cast<std::uint8_t>('A' + sent_ % 26), 0});
      typed_ = Clock::now();
      waiting_ = true;
    } else {
      machine.RequestLeave();
    }
    ++sent_;
  }
  std::uint32_t Ticks() override { return ticks_++; }
  void WaitTicks(tivro::pc::Machine&, std::uint32_t) override {}
  void StartTone(int, int) override {}
  bool DisplayAvailable() override { return true; }
  int Run(tivro::pc::Machine&, const tivro::os::CommandLine&, tivro::pc::RunMode) override {
    return 0;
  }
  // The mean time of the keys that changed the screen.
  double Seconds() const { return std::chrono::duration<double>(total_).count() / shown_; }

 private:
  using Clock = std::chrono::steady_clock;
  static tivro::terminal::TerminalCapabilities Capabilities() {
    tivro::terminal::TerminalCapabilities capabilities;
    capabilities.colours = ColourDepth::k256;
    capabilities.forcedWay = "cells";
    return capabilities;
  }

  int keys_;
  tivro::terminal::TerminalScreen screen_;
  int sent_ = 0;
  int idles_ = 0;
  bool waiting_ = false;
  int shown_ = 0;
  Clock::time_point typed_;
  Clock::duration total_{};
  std::uint32_t ticks_ = 0;
};

// One iteration is one key: the front end reads it, the editor draws it, the
// screen becomes bytes.
void BM_CellsKeyToOutput(benchmark::State& state) {
  constexpr int kKeys = 20;
  // A home of its own: nothing is saved, but nothing may be.
  const auto home = std::filesystem::temp_directory_path() / "tivroset-terminal-bench";
  std::filesystem::create_directories(home);
  for (const auto& entry : std::filesystem::directory_iterator(TIVRO_HOME_DIR)) {
    std::filesystem::copy_file(entry.path(), home / entry.path().filename(),
                               std::filesystem::copy_options::overwrite_existing);
  }
  for (auto _ : state) {
    Typist typist(kKeys);
    tivro::pc::Machine machine(typist, {.homeDirectory = home.string()});
    const tivro::pc::AttachedPc attached(machine);
    tivro::FrontEndMain();
    state.SetIterationTime(typist.Seconds());
  }
  std::filesystem::remove_all(home);
}
// Each iteration starts the front end anew; the time counted is the keys' alone.
BENCHMARK(BM_CellsKeyToOutput)->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace

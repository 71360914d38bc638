// The console: a megabyte of a program's output onto the text screen, once
// through the terminal emulator alone and once from a real program on its
// pseudo-terminal. Bound: under 0.5 s for the megabyte from the program.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "console/console.h"
#include "console/console_screen.h"
#include "hosts/headless/null_host.h"
#include "pc/command_processor.h"
#include "pc/machine.h"

namespace {

constexpr std::size_t kMegabyte = 1 << 20;
constexpr std::size_t kChunk = 65536;  // what the console reads at a time

std::string MegabyteOfLines() {
  const std::string line =
      "eine Zeile der Flut, \x1b[1;33mbunt\x1b[0m und mit etwas Text darin\r\n";
  std::string text;
  while (text.size() < kMegabyte) text += line;
  text.resize(kMegabyte);
  return text;
}

void BM_MegabyteThroughTheEmulator(benchmark::State& state) {
  const std::string output = MegabyteOfLines();
  tivro::pc::Vga vga;
  for (auto _ : state) {
    tivro::console::ConsoleScreen screen([](std::string_view) {});
    for (std::size_t at = 0; at < output.size(); at += kChunk) {
      screen.Write(std::string_view(output).substr(at, kChunk));
      screen.ShowOn(vga);
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMegabyte));
}
BENCHMARK(BM_MegabyteThroughTheEmulator)->Unit(benchmark::kMillisecond);

// A shell script that writes the megabyte in lines, with colours.
std::string FloodingProgram() {
  const auto path = std::filesystem::temp_directory_path() / "tivro-bench-flood";
  std::ofstream(path) << "#!/bin/sh\n"
                         "yes 'eine Zeile der Flut, \033[1;33mbunt\033[0m und mit etwas Text' |"
                         " head -c 1048576\n";
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path.string();
}

void BM_MegabyteFromAProgram(benchmark::State& state) {
  tivro::headless::NullHost host;
  tivro::pc::Machine machine(host);
  const auto command = tivro::os::ParseCommandLine(FloodingProgram());
  for (auto _ : state) {
    auto console = tivro::console::Console::Start(machine, command);
    if (!console) {
      state.SkipWithError("head cannot run");
      return;
    }
    while (!console->Ended()) console->AwaitOutput(50);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMegabyte));
}
BENCHMARK(BM_MegabyteFromAProgram)->Unit(benchmark::kMillisecond);

}  // namespace

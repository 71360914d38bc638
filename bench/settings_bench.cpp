// Load plus save of the sample data file, in memory and through the disk.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "settings/settings_reader.h"
#include "settings/settings_writer.h"

namespace {

std::string Sample() {
  std::ifstream in(TIVRO_ASSETS_DIR "/tivro.dat", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void LoadAndSaveInMemory(benchmark::State& state) {
  const std::string bytes = Sample();
  for (auto _ : state) {
    tivro::Settings record;
    tivro::ReadSettings(bytes, record);
    benchmark::DoNotOptimize(tivro::SettingsBytes(record));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(LoadAndSaveInMemory);

// With the safe writer's fsync calls, so this mostly measures the disk.
void LoadAndSaveFile(benchmark::State& state) {
  const auto directory = std::filesystem::temp_directory_path() / "tivroset-bench";
  std::filesystem::create_directories(directory);
  const std::string path = (directory / "tivro.dat").string();
  std::ofstream(path, std::ios::binary) << Sample();
  for (auto _ : state) {
    tivro::Settings record;
    tivro::ReadSettingsFile(path, record);
    tivro::WriteSettingsFile(path, record);
  }
  std::filesystem::remove_all(directory);
}
BENCHMARK(LoadAndSaveFile)->Unit(benchmark::kMicrosecond);

}  // namespace

// One pass of the front end's polling loop (mouse poll plus an empty key read)
// on the headless backend: how fast virtual time runs, with and without the
// event log.
#include <benchmark/benchmark.h>

#include <limits>
#include <sstream>

#include "hosts/headless/runner.h"
#include "kit/mouse.h"

namespace tivro {
namespace {

void PollingPass(benchmark::State& state) {
  std::ostringstream log;
  headless::Options options;
  options.timeLimitMs = 0;
  if (state.range(0) != 0) options.logStream = &log;
  // A wait that never ends keeps the script from finishing.
  headless::Runner runner(headless::ParseScript("wait 1000000000"), options);
  runner.Run([&] {
    std::int16_t left, middle, right, x = 0, y = 0;
    for (auto _ : state) {
      MouseStatus(left, middle, right, x, y);
      benchmark::DoNotOptimize(runner.Pc().ReadKey());
      if (state.range(0) != 0 && log.tellp() > (1 << 24)) log.str({});
    }
    return 0;
  });
}
BENCHMARK(PollingPass)->Arg(0)->Arg(1)->ArgName("logged");

}  // namespace
}  // namespace tivro

// Bytes as the data file: the loader may fail only with a run-time error, and
// a loaded record must survive a save and a second load.
#include "fuzz/fuzz_main.h"
#include "fuzz/fuzz_properties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return tivro::fuzz::RunCheck(tivro::fuzz::CheckSettingsLoader, data, size);
}

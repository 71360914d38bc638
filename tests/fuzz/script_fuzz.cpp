// Text as a runner script: read or refused with its line, and each step
// written back as the log writes it reads as the same step (see the properties).
#include "fuzz/fuzz_main.h"
#include "fuzz/script_properties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return tivro::fuzz::RunCheck(tivro::fuzz::CheckScript, data, size);
}

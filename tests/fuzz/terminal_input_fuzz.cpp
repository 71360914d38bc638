// Bytes as a terminal sends them: the decoder must not fail on any, take
// them alike in any reads, and give only sound events (see the properties).
#include "fuzz/fuzz_main.h"
#include "fuzz/terminal_input_properties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return tivro::fuzz::RunCheck(tivro::fuzz::CheckTerminalInput, data, size);
}

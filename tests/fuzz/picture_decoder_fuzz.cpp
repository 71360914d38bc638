// Bytes as a picture file: the decoder may fail only with a run-time error,
// and a decoded picture must encode and decode to itself.
#include "fuzz/fuzz_main.h"
#include "fuzz/fuzz_properties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return tivro::fuzz::RunCheck(tivro::fuzz::CheckPictureDecoder, data, size);
}

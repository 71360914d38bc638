// Replays the fuzz targets' seed corpora, with any inputs that once broke a
// property, through the same checks in the normal test suite.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fuzz/fuzz_properties.h"
#include "fuzz/script_properties.h"
#include "fuzz/terminal_input_properties.h"
#include "support/scratch_directory.h"

namespace tivro {
namespace {

void ReplayCorpus(const char* target, std::string (*check)(std::string_view)) {
  const std::filesystem::path corpus =
      std::filesystem::path(TIVRO_TEST_DIR) / "fuzz/corpus" / target;
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    EXPECT_EQ(check(testing::ScratchDirectory::ReadFile(entry.path())), "") << entry.path();
    ++inputs;
  }
  EXPECT_GT(inputs, 0) << corpus;
}

TEST(FuzzCorpus, SettingsLoaderKeepsItsProperties) {
  ReplayCorpus("settings_loader_fuzz", fuzz::CheckSettingsLoader);
}

TEST(FuzzCorpus, PictureDecoderKeepsItsProperties) {
  ReplayCorpus("picture_decoder_fuzz", fuzz::CheckPictureDecoder);
}

TEST(FuzzCorpus, TerminalInputKeepsItsProperties) {
  ReplayCorpus("terminal_input_fuzz", fuzz::CheckTerminalInput);
}

TEST(FuzzCorpus, ScriptKeepsItsProperties) {
  ReplayCorpus("script_fuzz", fuzz::CheckScript);
}

}  // namespace
}  // namespace tivro

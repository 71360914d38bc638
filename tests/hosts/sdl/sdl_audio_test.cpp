// The speaker's tone as the sound device gets it: SDL's disk driver writes
// the samples the speaker gives it to a file, in real time.
#include "hosts/sdl/sdl_audio.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/environment_variable.h"
#include "support/scratch_directory.h"

namespace tivro::sdl {
namespace {

bool DiskDriverBuiltIn() {
  for (int k = 0; k < SDL_GetNumAudioDrivers(); ++k) {
    if (std::string_view(SDL_GetAudioDriver(k)) == "disk") return true;
  }
  return false;
}

std::vector<std::int16_t> Samples(const std::string& bytes) {
  std::vector<std::int16_t> samples(bytes.size() / sizeof(std::int16_t));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(std::int16_t));
  return samples;
}

// A tone of 1000 Hz for 4 ticks (0.22 s) at the disk driver's 44100 samples a
// second: a square wave of 22 samples up and 22 down, then silence.
TEST(SdlSpeaker, PlaysASquareWaveOfTheFrequencyForTheTicks) {
  if (!DiskDriverBuiltIn()) GTEST_SKIP() << "this SDL has no disk audio driver";
  testing::ScratchDirectory scratch;
  const std::string file = scratch.File("speaker.raw");
  const testing::EnvironmentVariable driver("SDL_AUDIODRIVER", "disk");
  const testing::EnvironmentVariable output("SDL_DISKAUDIOFILE", file);
  const testing::EnvironmentVariable pace("SDL_DISKAUDIODELAY", "1");
  constexpr std::size_t kToneSamples = 4 * 44100 * 10 / 182;  // 9692
  {
    SdlSpeaker speaker;
    speaker.Play(1000, 4);
    // Waits for the device to have taken the tone and some silence after it.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((!std::filesystem::exists(file) ||
            std::filesystem::file_size(file) < 2 * (kToneSamples + 4096)) &&
           std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    speaker.Close();
  }
  const std::vector<std::int16_t> samples = Samples(scratch.Read("speaker.raw"));
  ASSERT_GE(samples.size(), kToneSamples + 4096) << "the disk driver wrote too little";
  std::size_t sounding = 0;
  int changes = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (i < kToneSamples) {
      ASSERT_TRUE(samples[i] == 2000 || samples[i] == -2000) << i << ": " << samples[i];
      if (i > 0 && samples[i] != samples[i - 1]) ++changes;
    } else {
      ASSERT_EQ(samples[i], 0) << i;
    }
    sounding += samples[i] != 0;
  }
  EXPECT_EQ(sounding, kToneSamples);
  EXPECT_NEAR(changes, 2 * 1000 * 4 * 10 / 182, 2);  // two per period
  EXPECT_EQ(samples[0], 2000);
  EXPECT_EQ(samples[21], 2000);
  EXPECT_EQ(samples[23], -2000);
}

}  // namespace
}  // namespace tivro::sdl

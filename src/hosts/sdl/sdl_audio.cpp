/*
 * Plays one tone at a time as a square wave that SDL's audio thread pulls from Fill. Play opens
 * the device if need be, sets the tone's step, phase and length under the device lock and notes
 * when it will end. RestWhenQuiet closes the device kRestAfterMs after that moment, and the next
 * Play opens it again. A failed open is remembered and not tried again.
 */
#include "hosts/sdl/sdl_audio.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "hosts/sdl/sdl_quiet.h"
#include "pc/bios_clock.h"
#include "pc/machine.h"

namespace tivro::sdl {
namespace {

constexpr int kWantedRate = 44100;
constexpr std::int16_t kAmplitude = 2000;  // about a sixteenth of full scale
constexpr std::uint64_t kRestAfterMs = 5000;

}  // namespace

bool SdlSpeaker::Open() {
  if (device_ != 0) return true;
  if (unavailable_) return false;
  unavailable_ = true;  // until the device is really there
  // Without a sound card the sound library says so at length on stderr.
  const QuietLibraries quiet;
  if (!audioStarted_ && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  audioStarted_ = true;
  SDL_AudioSpec wanted{};
  wanted.freq = kWantedRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 512;  // short buffers keep the click on time
  wanted.callback = &SdlSpeaker::Fill;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  // Only the rate may differ from what was asked; format and channel count stay, and Fill relies
  // on that when it writes 16-bit mono.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) return false;
  unavailable_ = false;
  sampleRate_ = obtained.freq;
  // SDL opens a device paused; this sets the callback going.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlSpeaker::CloseDevice() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

void SdlSpeaker::Close() {
  CloseDevice();
  if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audioStarted_ = false;
  // Keeps a later Play from opening the device again.
  unavailable_ = true;
}

void SdlSpeaker::RestWhenQuiet() {
  if (device_ != 0 && SDL_GetTicks64() >= quietFromMs_ + kRestAfterMs) CloseDevice();
}

std::optional<std::uint64_t> SdlSpeaker::MillisecondsToRest() const {
  if (device_ == 0) return std::nullopt;
  const std::uint64_t due = quietFromMs_ + kRestAfterMs;
  const std::uint64_t now = SDL_GetTicks64();
  return due > now ? due - now : 0;
}

void SdlSpeaker::Play(int hertz, int ticks) {
  if (ticks <= 0 || !Open()) return;
  const double nyquist = sampleRate_ / 2.0;
  SDL_LockAudioDevice(device_);
  // The part of a cycle one sample covers: 441 Hz at a rate of 44100 gives 0.01, a period of 100
  // samples. Zero hertz or less makes a silence of the same length.
  cyclesPerSample_ = hertz > 0 ? std::min<double>(hertz, nyquist) / sampleRate_ : 0;
  phase_ = 0;
  samplesLeft_ = std::llround(ticks * sampleRate_ / pc::Machine::kTicksPerSecond);
  SDL_UnlockAudioDevice(device_);
  quietFromMs_ = SDL_GetTicks64() + pc::MillisecondsUntil(static_cast<std::uint32_t>(ticks));
}

void SdlSpeaker::Fill(void* self, std::uint8_t* stream, int length) {
  auto& speaker = *static_cast<SdlSpeaker*>(self);
  auto* samples = reinterpret_cast<std::int16_t*>(stream);
  const int count = length / static_cast<int>(sizeof(std::int16_t));
  for (int i = 0; i < count; ++i) {
    if (speaker.samplesLeft_ <= 0 || speaker.cyclesPerSample_ <= 0) {
      samples[i] = 0;
      if (speaker.samplesLeft_ > 0) --speaker.samplesLeft_;
      continue;
    }
    samples[i] = speaker.phase_ < 0.5 ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
    speaker.phase_ += speaker.cyclesPerSample_;
    if (speaker.phase_ >= 1) speaker.phase_ -= 1;
    --speaker.samplesLeft_;
  }
}

}  // namespace tivro::sdl

// The PC speaker through SDL audio: a quiet square wave of a frequency for a
// number of clock ticks. The device opens on the first tone; without one the
// speaker stays silent and nobody is told.
#pragma once

#include <cstdint>

namespace tivro::pc {

class SdlSpeaker {
 public:
  SdlSpeaker() = default;
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;
  ~SdlSpeaker() { Close(); }

  // Starts the tone and returns at once; a tone still sounding is replaced.
  void Play(int hertz, int ticks);
  void Close();

 private:
  bool Open();
  static void Fill(void* self, std::uint8_t* stream, int length);

  std::uint32_t device_ = 0;
  bool unavailable_ = false;
  int sampleRate_ = 0;
  // Shared with the audio thread, under the device lock.
  double cyclesPerSample_ = 0;
  double phase_ = 0;
  std::int64_t samplesLeft_ = 0;
};

}  // namespace tivro::pc

// The PC speaker through SDL audio: a quiet square wave of a frequency for a
// number of clock ticks. The device opens on the first tone; without one the
// speaker stays silent and nobody is told. An open device keeps a thread
// awake a hundred times a second even in silence, so after a few quiet
// seconds it is closed again, to open anew with the next tone.
#pragma once

#include <cstdint>
#include <optional>

namespace tivro::sdl {

class SdlSpeaker {
 public:
  SdlSpeaker() = default;
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;
  ~SdlSpeaker() { Close(); }

  // Starts the tone and returns at once; a tone still sounding is replaced.
  void Play(int hertz, int ticks);
  // Closes the device when it has been silent long enough; called while idle.
  void RestWhenQuiet();
  // How long until RestWhenQuiet closes the open device; nothing when it is closed.
  std::optional<std::uint64_t> MillisecondsToRest() const;
  // For good: the process is about to hand over.
  void Close();

 private:
  bool Open();
  void CloseDevice();
  static void Fill(void* self, std::uint8_t* stream, int length);

  std::uint32_t device_ = 0;
  bool audioStarted_ = false;  // SDL's audio subsystem
  bool unavailable_ = false;
  int sampleRate_ = 0;
  std::uint64_t quietFromMs_ = 0;  // when the last tone ends
  // Shared with the audio thread, under the device lock.
  double cyclesPerSample_ = 0;
  double phase_ = 0;
  std::int64_t samplesLeft_ = 0;
};

}  // namespace tivro::sdl

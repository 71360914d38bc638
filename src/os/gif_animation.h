// Animated GIF files through giflib: the runner's recordings. Each frame
// replaces one rectangle of what the frames before it left, and is shown for
// its delay; the whole loops for ever.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "os/png_image.h"

namespace tivro::os {

struct GifFrame {
  int left = 0;  // the rectangle it replaces
  int top = 0;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> indices;  // width x height, row by row
  // Its own colours; empty: the animation's. At most 256.
  std::vector<Rgb> palette;
  int delayCs = 0;  // 0 .. kLongestGifDelayCs hundredths of a second
};

// What one frame can last; a longer still picture takes more frames.
inline constexpr int kLongestGifDelayCs = 65535;

class GifAnimation {
 public:
  // The canvas and its colours (1 to 256). Throws std::runtime_error.
  GifAnimation(int width, int height, const std::vector<Rgb>& palette);
  ~GifAnimation();
  GifAnimation(const GifAnimation&) = delete;
  GifAnimation& operator=(const GifAnimation&) = delete;

  // Throws std::runtime_error for a frame off the canvas or of a wrong size.
  void Add(const GifFrame& frame);
  // The file's bytes; nothing can be added after.
  std::string Finish();

  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  struct Encoder;
  int width_;
  int height_;
  std::string bytes_;
  std::unique_ptr<Encoder> encoder_;
};

}  // namespace tivro::os

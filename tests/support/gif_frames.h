// An animated GIF read back with giflib, as a viewer shows it: each frame's
// rectangle in its colours and its delay, and the picture they build.
#pragma once

#include <string>
#include <vector>

#include "os/png_image.h"

namespace tivro::testing {

struct GifFrameShown {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int delayCs = 0;
  std::vector<os::Rgb> pixels;  // the rectangle in its frame's colours
  bool operator==(const GifFrameShown&) const = default;
};

struct GifShown {
  int width = 0;
  int height = 0;
  std::vector<GifFrameShown> frames;
  bool loops = false;  // the application block that repeats it for ever

  int TotalCs() const;
  // The canvas after the first `count` frames (all by default), row by row.
  std::vector<os::Rgb> Picture(std::size_t count = static_cast<std::size_t>(-1)) const;
};

// Fails the calling test (and gives what was read) when the file is no GIF.
GifShown ReadGif(const std::string& path);

}  // namespace tivro::testing

// Where the screen goes in the window: the 640x480 frame scaled by the largest
// whole number that fits (shrunk to fit when not even once does), centred with
// black bars. A smaller picture (the 640x400 text screen) sits centred in that
// frame at the same scale, as a monitor shows both modes at one size.
#pragma once

#include "pc/pixel_box.h"

namespace tivro::sdl {

struct Viewport {
  double scale = 1;
  // The picture's rectangle in output pixels.
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int imageWidth = 0;
  int imageHeight = 0;

  static Viewport Fit(int outputWidth, int outputHeight, int imageWidth, int imageHeight);

  // The picture pixel under an output position, clamped onto the picture.
  pc::PixelPoint ToImage(double outputX, double outputY) const;
  // The output position of a picture pixel's centre.
  pc::PixelPoint ToOutput(int imageX, int imageY) const;
};

}  // namespace tivro::sdl

// The program's icon: a picture of the suite enlarged by the largest whole
// factor that fits a square, centred on a transparent one, in the colours of
// the standard palette. The desktop's icon and the window's are made alike.
#pragma once

#include <vector>

#include "os/png_image.h"
#include "screen/picture_file.h"

namespace tivro {

inline constexpr const char* kIconPicture = "datsav";

// size x size pixels, row by row.
std::vector<os::Rgba> IconPixels(const Picture& picture, int size);

}  // namespace tivro

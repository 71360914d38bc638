// The screen as an indexed PNG whose pixel values are its colours 0..15: the
// runner's screenshots and the tests' golden images.
#pragma once

#include <string>

#include "pc/vga.h"

namespace tivro::pc {

// "-", /dev/stdout and devices are written as streams (see stream_files.h).
// Throws std::runtime_error naming the file when it cannot be written.
void WriteScreenshot(const ScreenImage& image, const std::string& path);

}  // namespace tivro::pc

// Golden-image comparison for screens: the rendered screen against a reviewed
// PNG. On a mismatch the actual image is written beside the expected one as
// <name>.actual.png; TIVRO_UPDATE_GOLDEN=1 rewrites the expected file instead.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "services/platform/vga.h"

namespace tivro::testing {

// Compares colour for colour (index and the RGB it shows) and reports the
// number of differing pixels.
::testing::AssertionResult MatchesGoldenImage(const pc::ScreenImage& actual,
                                              const std::string& expectedPng);
::testing::AssertionResult MatchesGoldenImage(const pc::Vga& vga, const std::string& expectedPng);

// A screenshot file as the screen it shows, to compare like a rendered one.
pc::ScreenImage ScreenOfShot(const std::string& png);

}  // namespace tivro::testing

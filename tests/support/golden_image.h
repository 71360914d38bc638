// Golden-image comparison for screens: the rendered screen against a reviewed
// PNG. On a mismatch the actual image is written beside the expected one as
// <name>.actual.png. TIVRO_UPDATE_GOLDEN=1 rewrites the expected file instead,
// but only in the one test that owns it: a screen that other tests reach too
// (the start screen) is compared there, so that under ctest -j no two runs
// write the same file and a golden changes only where its reason is tested.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "pc/vga.h"

namespace tivro::testing {

enum class GoldenOwner { kThisTest, kAnotherTest };
constexpr GoldenOwner kOwnedElsewhere = GoldenOwner::kAnotherTest;

// Compares colour for colour (index and the RGB it shows) and reports the
// number of differing pixels.
::testing::AssertionResult MatchesGoldenImage(const pc::ScreenImage& actual,
                                              const std::string& expectedPng,
                                              GoldenOwner owner = GoldenOwner::kThisTest);
::testing::AssertionResult MatchesGoldenImage(const pc::Vga& vga, const std::string& expectedPng,
                                              GoldenOwner owner = GoldenOwner::kThisTest);

// A screenshot file as the screen it shows, to compare like a rendered one.
pc::ScreenImage ScreenOfShot(const std::string& png);

}  // namespace tivro::testing

/*
 * Compares a rendered screen with a stored PNG, or rewrites that PNG when the owning test runs
 * with the update variable set. A comparison first checks that the file is readable, then its
 * format and size, and only then its pixels. Each of these failures leaves the actual image beside
 * the golden for inspection, and a match removes it.
 */
#include "support/golden_image.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string_view>

#include "os/png_image.h"
#include "pc/screenshot.h"

namespace tivro::testing {
namespace {

bool UpdateRequested() {
  const char* value = std::getenv("TIVRO_UPDATE_GOLDEN");
  return value != nullptr && std::string_view(value) == "1";
}

std::string ActualPath(const std::string& expectedPng) {
  std::filesystem::path path(expectedPng);
  // Only the last extension is replaced: "screen.png" becomes "screen.actual.png".
  path.replace_extension(".actual.png");
  return path.string();
}

int CountDifferences(const pc::ScreenImage& actual, const os::PngImage& expected) {
  int differing = 0;
  for (std::size_t i = 0; i < actual.indices.size(); ++i) {
    const std::uint8_t expectedIndex = expected.indices[i];
    const std::uint8_t actualIndex = actual.indices[i];
    // The range test comes first so that an index beyond the expected palette counts as a
    // difference instead of being looked up. Two indices that show the same RGB still differ:
    // expected 0 against actual 1 counts even if both are black.
    const bool sameColour = expectedIndex < expected.palette.size() &&
                            expected.palette[expectedIndex] == actual.palette[actualIndex];
    if (expectedIndex != actualIndex || !sameColour) ++differing;
  }
  return differing;
}

void WriteScreenPng(const pc::ScreenImage& image, const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  pc::WriteScreenshot(image, path);
}

}  // namespace

pc::ScreenImage ScreenOfShot(const std::string& png) {
  const os::PngImage shot = os::ReadPng(png);
  pc::ScreenImage screen{shot.width, shot.height, shot.indices, {}};
  // The two palettes may differ in length, so the copy stops at the shorter; screen entries past
  // the file's palette keep their initial value.
  for (std::size_t i = 0; i < shot.palette.size() && i < screen.palette.size(); ++i) {
    screen.palette[i] = shot.palette[i];
  }
  return screen;
}

::testing::AssertionResult MatchesGoldenImage(const pc::ScreenImage& actual,
                                              const std::string& expectedPng, GoldenOwner owner) {
  // Both conditions are needed: a test that does not own the golden goes on to compare even when
  // an update is requested.
  if (owner == GoldenOwner::kThisTest && UpdateRequested()) {
    WriteScreenPng(actual, expectedPng);
    return ::testing::AssertionSuccess() << "rewrote " << expectedPng;
  }
  const std::string actualPng = ActualPath(expectedPng);
  os::PngImage expected;
  try {
    expected = os::ReadPng(expectedPng);
  } catch (const std::exception& error) {
    WriteScreenPng(actual, actualPng);
    return ::testing::AssertionFailure() << "cannot read " << expectedPng << " (" << error.what()
                                         << "); actual image written to " << actualPng;
  }
  // This has to precede the pixel count, which walks both index arrays with one position and so
  // relies on equal dimensions.
  if (!expected.indexed || expected.width != actual.width || expected.height != actual.height) {
    WriteScreenPng(actual, actualPng);
    return ::testing::AssertionFailure()
           << expectedPng << " is not an indexed " << actual.width << "x" << actual.height
           << " image; actual image written to " << actualPng;
  }
  const int differing = CountDifferences(actual, expected);
  if (differing != 0) {
    WriteScreenPng(actual, actualPng);
    return ::testing::AssertionFailure() << differing << " pixels differ from " << expectedPng
                                         << "; actual image written to " << actualPng;
  }
  // Clears the image an earlier failure may have left; remove does not fail when there is none.
  std::filesystem::remove(actualPng);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult MatchesGoldenImage(const pc::Vga& vga, const std::string& expectedPng,
                                              GoldenOwner owner) {
  return MatchesGoldenImage(vga.Render(), expectedPng, owner);
}

}  // namespace tivro::testing

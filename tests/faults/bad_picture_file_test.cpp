// Damaged picture files and pictures that do not fit, at the level of the
// decoder and DrawPicture: each raises its error number and draws nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/runtime_error.h"
#include "pc/vga.h"
#include "screen/picture_file.h"
#include "support/error_of.h"
#include "support/null_host.h"
#include "support/picture_places.h"
#include "support/scratch_directory.h"

namespace tivro {
namespace {

using testing::ErrorOf;

using Place = testing::PicturePlace;
constexpr const auto& kPlaces = testing::kPicturePlaces;

std::string Asset(const char* name) {
  return testing::ScratchDirectory::ReadFile(std::string(TIVRO_HOME_DIR) + "/" + name);
}

// Each test gets a fresh scratch home and a machine built on it, already in graphics mode. What a
// test writes to the home under a picture's name is what DrawPicture then meets.
class BadPictureFile : public ::testing::Test {
 protected:
  BadPictureFile() { pc.machine.SetMode(pc::VideoMode::kGraphics); }

  // The error DrawPicture raises; a failed one must not have drawn anything.
  int DrawError(const char* name, int x, int y) {
    // The generation is taken before the call, so that a picture drawn in part before its error
    // would show as a changed number, provided the drawing counts it up.
    const auto before = pc.machine.Video().Generation();
    const int error = ErrorOf([&] { DrawPicture(name, x, y); });
    if (error != 0) {
      EXPECT_EQ(pc.machine.Video().Generation(), before) << name;
    }
    return error;
  }

  // The home must stay declared before the machine: members are built in this order, and the
  // machine's initializer already asks the home for its path.
  testing::ScratchDirectory home;
  testing::NullMachine pc{home.Slashed()};
};

TEST_F(BadPictureFile, AWrongSignatureIsAFileOfTheWrongKind) {
  for (const Place& place : kPlaces) {
    std::string bytes = Asset(place.name);
    // An empty asset would have no first byte to overwrite below.
    ASSERT_FALSE(bytes.empty()) << place.name;
    bytes[0] = '\xFC';
    home.Write(place.name, bytes);
    EXPECT_EQ(DrawError(place.name, place.x, place.y), kBadFileMode) << place.name;
  }
  // The length is given because the bytes begin with a zero; without it the string would end there
  // and be empty.
  home.Write("datstop", std::string("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A", 11));
  EXPECT_EQ(DrawError("datstop", 0, 0), kBadFileMode);  // no picture at all
}

TEST_F(BadPictureFile, APictureCutAtAnyByteIsInputPastEnd) {
  for (const Place& place : kPlaces) {
    const std::string bytes = Asset(place.name);
    // Lengths run from 0 to one byte short of the whole, so the intact file is never expected to
    // fail.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
      ASSERT_EQ(ErrorOf([&] { DecodePicture(std::string_view(bytes).substr(0, length)); }),
                kInputPastEnd)
          << place.name << " cut to " << length;
    }
    // The cuts above go straight to the decoder in memory; one cut per picture, at half, also goes
    // through a file and DrawPicture.
    home.Write(place.name, bytes.substr(0, bytes.size() / 2));
    EXPECT_EQ(DrawError(place.name, place.x, place.y), kInputPastEnd) << place.name;
  }
}

TEST_F(BadPictureFile, APictureReachingOffTheScreenIsErrorFive) {
  for (const Place& place : kPlaces) {
    SCOPED_TRACE(place.name);
    const std::string bytes = Asset(place.name);
    home.Write(place.name, bytes);
    const Picture picture = DecodePicture(bytes);
    const int lastX = pc::Vga::kWidth - picture.width;  // the right edge on the last column
    const int lastY = pc::Vga::kHeight - picture.height;
    EXPECT_EQ(DrawError(place.name, place.x, place.y), 0);
    EXPECT_EQ(DrawError(place.name, lastX, lastY), 0);
    // Only one coordinate is out of range in each of these calls, so each edge is tested by
    // itself.
    EXPECT_EQ(DrawError(place.name, lastX + 1, place.y), kIllegalFunctionCall);
    EXPECT_EQ(DrawError(place.name, place.x, lastY + 1), kIllegalFunctionCall);
    EXPECT_EQ(DrawError(place.name, -1, place.y), kIllegalFunctionCall);
  }
  // The smallest picture at the last pixels.
  home.Write("datsav", EncodePicture(Picture{2, 2, {1, 1, 1, 1}}));
  // Two pixels from 638 cover columns 638 and 639, and from 478 rows 478 and 479; starting one
  // further would need column 640 or row 480.
  EXPECT_EQ(DrawError("datsav", 638, 478), 0);
  EXPECT_EQ(DrawError("datsav", 639, 0), kIllegalFunctionCall);
  EXPECT_EQ(DrawError("datsav", 0, 479), kIllegalFunctionCall);
}

TEST_F(BadPictureFile, ADirectoryOfThePictureNameFailsAsItsOpenFails) {
  std::filesystem::create_directory(home.Path() / "tivro.1");
  EXPECT_EQ(DrawError("tivro.1", 554, 420), kPathFileAccessError);
  EXPECT_EQ(DrawError("tivro.1", 0, 0), kPathFileAccessError);
  // Loading by full path, without DrawPicture, gives the same error, so it does not depend on a
  // place on the screen.
  EXPECT_EQ(ErrorOf([&] { LoadPicture(home.File("tivro.1")); }), kPathFileAccessError);
}

}  // namespace
}  // namespace tivro

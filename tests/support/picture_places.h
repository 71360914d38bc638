// The shipped pictures and where the setup screen puts them: the pixel of
// their top left corner and the last column and row each may cover there
// (the button icons end before their captions; the help picture fills its
// frame).
#pragma once

namespace tivro::testing {

struct PicturePlace {
  const char* name;
  int x, y;
  int right, bottom;
  bool fillsFrame;
};

inline constexpr PicturePlace kPicturePlaces[] = {
    {"datok", 33, 426, 47, 454, false},    {"datstop", 211, 425, 247, 454, false},
    {"datsav", 391, 429, 423, 454, false}, {"tivro.1", 554, 420, 615, 455, true},
    {"tivro.2", 54, 8, 590, 56, false},
};

}  // namespace tivro::testing

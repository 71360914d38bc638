// Picture files: the icons and banners kept beside the program, in the form a
// BASIC BSAVE of a GET array of the 16-colour screen leaves on disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tivro {

// The largest picture file worth reading: one that covers the whole screen,
// with a little room for the spare bytes a saved block may carry.
inline constexpr std::size_t kLargestPictureFile = 7 + 4 + 4 * (640 / 8) * 480 + 1024;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> colours;  // 0..15, row by row from the top

  bool operator==(const Picture&) const = default;
};

// The whole file for a picture. Error 5 when it is empty or its data would not
// fit the 16-bit length field.
std::string EncodePicture(const Picture& picture);
// Takes a picture file apart. Run-time errors: 62 when the file ends inside
// its header or declared data, 54 for a wrong signature, 5 when the data
// cannot hold the picture it declares.
Picture DecodePicture(std::string_view fileBytes);
// Reads and decodes a picture file; a directory or an unreadable file raises
// the error of the failed open.
Picture LoadPicture(const std::string& path);

// Puts the picture file `name` from the home directory at (x, y), replacing the
// pixels beneath. A missing file draws nothing; a picture reaching off the
// screen is error 5. `meaning` is what the picture says in words (code page
// 437), for a screen shown as text; none for a decoration.
void DrawPicture(std::string_view name, int x, int y, std::string_view meaning = {});

}  // namespace tivro

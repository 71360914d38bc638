/*
 * Converts between a Picture, one byte per pixel, and a file that stores each row as four bit
 * planes, plane 3 first, with words low byte first. DrawPicture finds the file, LoadPicture reads
 * it, and DecodePicture checks and unpacks it before a pixel is drawn. EncodePicture writes the
 * same layout.
 */
#include "screen/picture_file.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/runtime_error.h"
#include "kit/kit_services.h"
#include "os/dos_file_io.h"
#include "pc/current_machine.h"

namespace tivro {
namespace {

constexpr std::uint8_t kSignature = 0xFD;
constexpr std::size_t kHeaderSize = 7;     // signature, segment, offset, data length
constexpr std::size_t kDimensionSize = 4;  // width and height, leading the data

// Bytes that one plane of a row takes: width 8 gives 1, width 9 gives 2. Width 0 would give 1 too,
// so both callers turn empty pictures away first.
int SliceBytes(int width) {
  return (width - 1) / 8 + 1;
}

// The casts keep bytes from 0x80 up from being sign-extended: 0x80 0x02 reads as 0x0280 = 640. The
// caller makes sure that at + 1 lies inside the text.
unsigned Word(std::string_view bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
}

void AppendWord(std::string& out, unsigned value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

}  // namespace

std::string EncodePicture(const Picture& picture) {
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.colours.size() != static_cast<std::size_t>(picture.width) * picture.height) {
    RaiseError(kIllegalFunctionCall, "picture without pixels");
  }
  const int slice = SliceBytes(picture.width);
  const std::size_t dataSize = kDimensionSize + std::size_t{4} * slice * picture.height;
  // At 640 pixels wide a row takes 4 * 80 = 320 bytes, so 204 rows make 65284 bytes and fit, while
  // 205 make 65604 and do not.
  if (dataSize > 0xFFFF) RaiseError(kIllegalFunctionCall, "picture too large for its file");
  std::string out;
  out += static_cast<char>(kSignature);
  AppendWord(out, 0);  // segment and offset of the saved block: not used by loading
  AppendWord(out, 0);
  AppendWord(out, static_cast<unsigned>(dataSize));
  AppendWord(out, static_cast<unsigned>(picture.width));
  AppendWord(out, static_cast<unsigned>(picture.height));
  for (int y = 0; y < picture.height; ++y) {
    for (int plane = 3; plane >= 0; --plane) {
      for (int byte = 0; byte < slice; ++byte) {
        unsigned bits = 0;
        for (int bit = 0; bit < 8; ++bit) {
          const int x = byte * 8 + bit;
          // Colour 10 is binary 1010, so it sets its bit in planes 3 and 1 only. Columns past the
          // width stay zero.
          if (x < picture.width && (picture.colours[y * picture.width + x] >> plane) & 1) {
            bits |= 0x80u >> bit;
          }
        }
        out += static_cast<char>(bits);
      }
    }
  }
  return out;
}

Picture DecodePicture(std::string_view fileBytes) {
  if (fileBytes.size() < kHeaderSize) RaiseError(kInputPastEnd, "picture header");
  if (static_cast<std::uint8_t>(fileBytes[0]) != kSignature) RaiseError(kBadFileMode, "picture");
  const std::size_t dataSize = Word(fileBytes, 5);
  if (kHeaderSize + dataSize > fileBytes.size()) RaiseError(kInputPastEnd, "picture data");

  // The loader's word buffer covers the whole file length, zero beyond the data.
  std::string buffer((fileBytes.size() / 2 + 1) * 2, '\0');
  // Replaces dataSize bytes by as many, so the buffer keeps its length. That is at least 8 even
  // for a declared length of 0, enough for the two words read next.
  buffer.replace(0, dataSize, fileBytes.substr(kHeaderSize, dataSize));

  Picture picture;
  picture.width = static_cast<int>(Word(buffer, 0));
  picture.height = static_cast<int>(Word(buffer, 2));
  if (picture.width == 0 || picture.height == 0) RaiseError(kIllegalFunctionCall, "empty picture");
  const int slice = SliceBytes(picture.width);
  // Measured against the padded buffer, not dataSize: data a few bytes short still decodes, the
  // missing bits reading as 0.
  if (kDimensionSize + std::size_t{4} * slice * picture.height > buffer.size()) {
    RaiseError(kIllegalFunctionCall, "picture data too short for its size");
  }
  // A pixel's colour is the sum of 2^p over the planes p whose bit is set.
  picture.colours.assign(static_cast<std::size_t>(picture.width) * picture.height, 0);
  const auto* data = reinterpret_cast<const std::uint8_t*>(buffer.data()) + kDimensionSize;
  for (int y = 0; y < picture.height; ++y) {
    std::uint8_t* row = &picture.colours[static_cast<std::size_t>(y) * picture.width];
    for (int plane = 3; plane >= 0; --plane, data += slice) {
      // The most significant bit of each byte is its leftmost pixel; bits
      // beyond the width are ignored.
      for (int byte = 0; byte < slice; ++byte) {
        // Width 10 uses 8 bits of the first byte and min(8, 2) = 2 of the second.
        const int pixels = std::min(8, picture.width - 8 * byte);
        for (int bit = 0; bit < pixels; ++bit) {
          const int set = (data[byte] >> (7 - bit)) & 1;
          row[8 * byte + bit] = static_cast<std::uint8_t>(row[8 * byte + bit] | set << plane);
        }
      }
    }
  }
  return picture;
}

Picture LoadPicture(const std::string& path) {
  return DecodePicture(os::ReadFileStart(path, kLargestPictureFile));
}

void DrawPicture(std::string_view name, int x, int y, std::string_view meaning) {
  const std::optional<std::string> path =
      FoundFile(SystemPath(HomeDirectory() + std::string(name)));
  if (!path) return;
  const Picture picture = LoadPicture(*path);
  const int right = x + picture.width - 1;
  const int bottom = y + picture.height - 1;
  // Checked before PutImage, so a failure draws nothing. right and bottom are the picture's last
  // pixels: 32 wide, it may start at x = 608 at most on a 640 pixel screen.
  if (x < 0 || y < 0 || right >= pc::Vga::kWidth || bottom >= pc::Vga::kHeight) {
    RaiseError(kIllegalFunctionCall,
               fmt::format("picture {} at ({}, {}) reaches off the screen", name, x, y));
  }
  pc::ThePc().Video().PutImage(x, y, picture.width, picture.height, picture.colours.data());
  pc::ThePc().Notes().NamePicture({x, y, picture.width, picture.height, std::string(meaning)});
}

}  // namespace tivro

#include "screen/picture_file.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "services/kit_services.h"
#include "services/platform/current_machine.h"
#include "services/platform/dos_file_io.h"
#include "services/platform/dos_files.h"
#include "services/runtime_error.h"

namespace tivro {
namespace {

constexpr std::uint8_t kSignature = 0xFD;
constexpr std::size_t kHeaderSize = 7;     // signature, segment, offset, data length
constexpr std::size_t kDimensionSize = 4;  // width and height, leading the data

int SliceBytes(int width) {
  return (width - 1) / 8 + 1;
}

unsigned Word(std::string_view bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
}

void AppendWord(std::string& out, unsigned value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

// Each byte of a plane slice holds 8 pixels, the leftmost in bit 7; the table
// spreads a byte into 8 bytes of 0 or 1, so that a plane is OR-ed in 8 pixels
// at a time.
const std::array<std::array<std::uint8_t, 8>, 256> kSpread = [] {
  std::array<std::array<std::uint8_t, 8>, 256> table{};
  for (int value = 0; value < 256; ++value) {
    for (int bit = 0; bit < 8; ++bit) table[value][bit] = (value >> (7 - bit)) & 1;
  }
  return table;
}();

void SpreadBits(std::uint8_t bits, int plane, std::uint8_t* pixels) {
  std::uint64_t spread = 0;
  std::uint64_t target = 0;
  std::memcpy(&spread, kSpread[bits].data(), 8);
  std::memcpy(&target, pixels, 8);
  target |= spread << plane;
  std::memcpy(pixels, &target, 8);
}

}  // namespace

std::string EncodePicture(const Picture& picture) {
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.colours.size() != static_cast<std::size_t>(picture.width) * picture.height) {
    RaiseError(kIllegalFunctionCall, "picture without pixels");
  }
  const int slice = SliceBytes(picture.width);
  const std::size_t dataSize = kDimensionSize + std::size_t{4} * slice * picture.height;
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
  buffer.replace(0, dataSize, fileBytes.substr(kHeaderSize, dataSize));

  Picture picture;
  picture.width = static_cast<int>(Word(buffer, 0));
  picture.height = static_cast<int>(Word(buffer, 2));
  if (picture.width == 0 || picture.height == 0) RaiseError(kIllegalFunctionCall, "empty picture");
  const int slice = SliceBytes(picture.width);
  if (kDimensionSize + std::size_t{4} * slice * picture.height > buffer.size()) {
    RaiseError(kIllegalFunctionCall, "picture data too short for its size");
  }
  picture.colours.resize(static_cast<std::size_t>(picture.width) * picture.height);
  const auto* data = reinterpret_cast<const std::uint8_t*>(buffer.data()) + kDimensionSize;
  std::vector<std::uint8_t> row(static_cast<std::size_t>(slice) * 8);
  for (int y = 0; y < picture.height; ++y) {
    std::fill(row.begin(), row.end(), 0);
    for (int plane = 3; plane >= 0; --plane, data += slice) {
      for (int byte = 0; byte < slice; ++byte) {
        SpreadBits(data[byte], plane, &row[static_cast<std::size_t>(byte) * 8]);
      }
    }
    std::copy_n(row.begin(), picture.width,
                picture.colours.begin() + static_cast<std::ptrdiff_t>(y) * picture.width);
  }
  return picture;
}

Picture LoadPicture(const std::string& path) {
  return DecodePicture(pc::ReadWholeFile(path));
}

namespace {

// Every drawing of the screen puts the same few pictures; they are searched,
// read and decoded again only when the file has changed, so that a replaced,
// damaged or deleted one still shows or fails as if read anew. They are kept
// under the name asked for: while an entry of exactly that name exists the
// search finds it, whatever else the directory holds. A search that found
// nothing is not kept: the directory may only have been unreadable.
const std::optional<Picture>& FoundPicture(const std::string& path) {
  static pc::StampedCache<std::optional<Picture>> pictures;
  const std::optional<Picture>& picture = pictures.Get(path, [&]() -> std::optional<Picture> {
    const auto found = FoundFile(path);
    if (!found) return std::nullopt;
    return LoadPicture(*found);
  });
  if (picture) return picture;
  pictures.Forget(path);
  static const std::optional<Picture> kNone;
  return kNone;
}

}  // namespace

void DrawPicture(std::string_view name, int x, int y) {
  const std::optional<Picture>& found =
      FoundPicture(SystemPath(HomeDirectory() + std::string(name)));
  if (!found) return;
  const Picture& picture = *found;
  const int right = x + picture.width - 1;
  const int bottom = y + picture.height - 1;
  if (x < 0 || y < 0 || right >= pc::Vga::kWidth || bottom >= pc::Vga::kHeight) {
    RaiseError(kIllegalFunctionCall,
               fmt::format("picture {} at ({}, {}) reaches off the screen", name, x, y));
  }
  pc::ThePc().Video().PutImage(x, y, picture.width, picture.height, picture.colours.data());
}

}  // namespace tivro

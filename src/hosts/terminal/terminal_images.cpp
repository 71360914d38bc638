#include "hosts/terminal/terminal_images.h"

#include <fmt/format.h>
#include <glib.h>

#include <algorithm>

#include "os/png_image.h"

namespace tivro::terminal {
namespace {

constexpr int kSixelBand = 6;

std::string Base64(const std::string& bytes) {
  gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string out(encoded);
  g_free(encoded);
  return out;
}

std::string Png(const IndexedPicture& picture, const ImagePalette& palette) {
  const std::vector<os::Rgb> colours(palette.begin(), palette.end());
  return os::EncodeIndexedPng(picture.width, picture.height, picture.indices, colours);
}

int Percent(std::uint8_t level) {
  return (level * 100 + 127) / 255;
}

// A run of one sixel character, counted where that is shorter.
void AppendRun(std::string& out, char sixel, int count) {
  if (count > 3) {
    out += fmt::format("!{}{}", count, sixel);
  } else {
    out.append(static_cast<std::size_t>(count), sixel);
  }
}

// One band's pixels of `colour`, column by column, as sixel characters.
std::string BandRow(const IndexedPicture& picture, int top, std::uint8_t colour) {
  std::string out;
  char run = 0;
  int count = 0;
  for (int x = 0; x < picture.width; ++x) {
    int bits = 0;
    for (int k = 0; k < kSixelBand && top + k < picture.height; ++k) {
      const std::size_t at = static_cast<std::size_t>(top + k) * picture.width + x;
      if (picture.indices[at] == colour) bits |= 1 << k;
    }
    const char sixel = static_cast<char>('?' + bits);
    if (sixel != run && count > 0) {
      AppendRun(out, run, count);
      count = 0;
    }
    run = sixel;
    ++count;
  }
  // Nothing of the colour at the band's end need not be sent.
  if (run != '?') AppendRun(out, run, count);
  return out;
}

}  // namespace

// Every pixel is painted in one of the colours, so the image covers what lay
// beneath it whether the terminal lays images over each other or not.
std::string SixelImage(const IndexedPicture& picture, const ImagePalette& palette) {
  std::array<bool, 16> used{};
  for (const auto index : picture.indices) used[index & 15] = true;
  std::string out = fmt::format("\x1bP0;1;0q\"1;1;{};{}", picture.width, picture.height);
  for (int colour = 0; colour < 16; ++colour) {
    if (!used[colour]) continue;
    const auto& rgb = palette[colour];
    out += fmt::format("#{};2;{};{};{}", colour, Percent(rgb[0]), Percent(rgb[1]), Percent(rgb[2]));
  }
  for (int top = 0; top < picture.height; top += kSixelBand) {
    bool first = true;
    for (std::uint8_t colour = 0; colour < 16; ++colour) {
      if (!used[colour]) continue;
      const std::string row = BandRow(picture, top, colour);
      if (row.empty()) continue;
      if (!first) out += '$';  // back to the band's start for the next colour
      out += fmt::format("#{}", colour);
      out += row;
      first = false;
    }
    out += '-';
  }
  out += "\x1b\\";
  return out;
}

// In chunks of at most 4096 bytes of base64, as the protocol asks; the
// cursor stays where it was, and the terminal answers nothing.
std::string KittyImage(const IndexedPicture& picture, const ImagePalette& palette, int id) {
  const std::string data = Base64(Png(picture, palette));
  constexpr std::size_t kChunk = 4096;
  std::string out;
  for (std::size_t at = 0; at < data.size() || at == 0; at += kChunk) {
    const bool more = at + kChunk < data.size();
    const std::string control = at == 0
                                    ? fmt::format("a=T,f=100,i={},q=2,C=1,m={}", id, more ? 1 : 0)
                                    : fmt::format("m={}", more ? 1 : 0);
    out += "\x1b_G" + control + ";" + data.substr(at, kChunk) + "\x1b\\";
    if (!more) break;
  }
  return out;
}

std::string KittyDelete(int id) {
  return fmt::format("\x1b_Ga=d,d=I,i={},q=2\x1b\\", id);
}

std::string KittyDeleteAll() {
  return "\x1b_Ga=d,d=A,q=2\x1b\\";
}

std::string Iterm2Image(const IndexedPicture& picture, const ImagePalette& palette) {
  const std::string png = Png(picture, palette);
  return fmt::format(
      "\x1b]1337;File=inline=1;size={};width={}px;height={}px;"
      "preserveAspectRatio=0:{}\a",
      png.size(), picture.width, picture.height, Base64(png));
}

}  // namespace tivro::terminal

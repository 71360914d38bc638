// tivro-pic: converts the suite's picture files to PNG for viewing and back,
// so that the pictures can be redrawn with any paint program.
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "os/png_image.h"
#include "os/stream_files.h"
#include "pc/vga.h"
#include "screen/picture_file.h"
#include "shell_conventions.h"

namespace {

using tivro::Picture;
using tivro::apps::FileFailure;
using tivro::os::Rgb;

// A PNG is read whole before it is decoded; no PNG of a screen comes near this.
constexpr std::size_t kLargestPngFile = std::size_t{16} << 20;

// Refusal of the input: reported on standard error, exit status 1.
class Refused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Turns both ways a read can fail into a FileFailure carrying the user's name for the file. The
// text in what completes the sentence "too large for ...", so callers pass a noun phrase.
std::string Input(const std::string& file, std::size_t limit, const char* what) {
  try {
    return tivro::os::ReadInput(file, limit);
  } catch (const tivro::RunTimeError& error) {
    throw FileFailure{tivro::apps::InputName(file), error.what()};
  } catch (const tivro::os::InputTooLarge& error) {
    throw FileFailure{tivro::apps::InputName(file),
                      fmt::format("{}: too large for {}", error.what(), what)};
  }
}

// Takes the finished bytes. ToPng and FromPng encode completely before they call it, so input that
// cannot be converted never touches the output file.
void Output(const std::string& file, const std::string& bytes) {
  try {
    tivro::os::WriteOutput(file, bytes);
  } catch (const tivro::RunTimeError& error) {
    throw FileFailure{tivro::apps::OutputName(file), error.what()};
  }
}

// The position in the result is the colour number. The same table goes into the PNGs that ToPng
// writes and is what FromPng measures true-colour pixels against, so both directions agree on what
// each number looks like.
std::vector<Rgb> DefaultPaletteRgb() {
  std::vector<Rgb> palette;
  for (const std::uint8_t colour : tivro::pc::Vga::kDefaultPalette) {
    palette.push_back(tivro::pc::Vga::ColourToRgb(colour));
  }
  return palette;
}

// Compares by the sum of squared channel differences. Against (0,0,0) and (255,255,255) a pixel
// (200,200,200) scores 120000 and 9075, so the second is chosen. An empty palette would give 0.
int NearestColour(const Rgb& rgb, const std::vector<Rgb>& palette) {
  int best = 0;
  int bestDistance = std::numeric_limits<int>::max();
  for (int colour = 0; colour < static_cast<int>(palette.size()); ++colour) {
    int distance = 0;
    for (int channel = 0; channel < 3; ++channel) {
      // Widened to int before subtracting so that the difference may be negative; with 8-bit
      // channels the sum stays at or below 195075.
      const int delta = int{rgb[channel]} - int{palette[colour][channel]};
      distance += delta * delta;
    }
    // The strict comparison lets the lowest colour number win when two entries are equally near.
    if (distance < bestDistance) {
      best = colour;
      bestDistance = distance;
    }
  }
  return best;
}

// For an indexed PNG the pixel numbers are taken as the colours and the RGB values of its palette
// are ignored, so a paint program that altered only the palette changes nothing. Other PNGs are
// matched pixel by pixel to the default palette.
Picture PictureFromPng(const tivro::os::PngImage& png, const std::string& path) {
  Picture picture{png.width, png.height, {}};
  // One factor is widened first, so the product is computed in size_t and not in int.
  picture.colours.reserve(static_cast<std::size_t>(png.width) * png.height);
  if (png.indexed) {
    for (std::size_t i = 0; i < png.indices.size(); ++i) {
      // The first index out of range ends the conversion. Its place follows from the row-by-row
      // order: in a picture 640 wide, pixel 1285 is reported as (5, 2).
      if (png.indices[i] > 15) {
        throw Refused(fmt::format("{}: palette index {} at ({}, {}) is not a colour 0..15", path,
                                  png.indices[i], i % png.width, i / png.width));
      }
      picture.colours.push_back(png.indices[i]);
    }
    return picture;
  }
  const std::vector<Rgb> palette = DefaultPaletteRgb();
  for (const Rgb& rgb : png.rgb) {
    picture.colours.push_back(static_cast<std::uint8_t>(NearestColour(rgb, palette)));
  }
  return picture;
}

// Reads, decodes, encodes and only then writes. The pixel numbers go into the PNG unchanged with
// the default palette beside them, which lets from-png get the same numbers back through its
// indexed branch.
void ToPng(const std::string& picturePath, const std::string& pngPath) {
  const std::string bytes =
      Input(picturePath, tivro::kLargestPictureFile, "a picture that fits the screen");
  tivro::Picture picture;
  try {
    picture = tivro::DecodePicture(bytes);
  } catch (const tivro::RunTimeError& error) {
    throw FileFailure{tivro::apps::InputName(picturePath), error.what()};
  }
  Output(pngPath, tivro::os::EncodeIndexedPng(picture.width, picture.height, picture.colours,
                                              DefaultPaletteRgb()));
}

void FromPng(const std::string& pngPath, const std::string& picturePath) {
  // Worked out once because three different messages need it, one of them built inside
  // PictureFromPng.
  const std::string name = tivro::apps::InputName(pngPath);
  const std::string bytes = Input(pngPath, kLargestPngFile, "a PNG of the screen");
  tivro::os::PngImage png;
  try {
    // The screen's size goes along with the bytes, so the decoder can judge the dimensions. Its
    // failures are caught as std::runtime_error, a wider net than the RunTimeError handlers around
    // reading, encoding and writing.
    png = tivro::os::DecodePng(bytes, tivro::pc::Vga::kWidth, tivro::pc::Vga::kHeight);
  } catch (const std::runtime_error& error) {
    throw FileFailure{name, error.what()};
  }
  std::string picture;
  try {
    // Two kinds of failure can leave this line: a RunTimeError from encoding is given the file's
    // name below, while Refused passes that handler and reaches main with the name already in its
    // text.
    picture = tivro::EncodePicture(PictureFromPng(png, name));
  } catch (const tivro::RunTimeError& error) {
    throw FileFailure{name, error.what()};
  }
  Output(picturePath, picture);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "Converts tivro picture files to PNG and back. \"-\" in place of a file is "
      "standard input or output.",
      "tivro-pic"};
  app.set_version_flag("--version", "tivro-pic " TIVROSET_VERSION);
  app.failure_message(tivro::apps::NamedFailure);
  app.set_help_all_flag("--help-all", "Every subcommand's help in one.");
  app.require_subcommand(1);

  // Both subcommands fill the same two variables but take them in opposite order, the input first
  // each time.
  std::string picturePath;
  std::string pngPath;
  CLI::App* toPng = app.add_subcommand("to-png", "Writes a picture file as an indexed PNG.");
  toPng->add_option("PICTURE", picturePath, "picture file")->required();
  toPng->add_option("OUT.png", pngPath, "PNG to write")->required();
  CLI::App* fromPng = app.add_subcommand(
      "from-png",
      "Writes a PNG as a picture file: indexed PNGs give their indices as the colours, "
      "others the nearest colours of the standard palette.");
  fromPng->add_option("IN.png", pngPath, "PNG to read")->required();
  fromPng->add_option("PICTURE", picturePath, "picture file to write")->required();

  if (const auto status = tivro::apps::ParseOrExit(app, argc, argv)) return *status;

  try {
    // With exactly one subcommand required, not to-png means from-png.
    if (*toPng) {
      ToPng(picturePath, pngPath);
    } else {
      FromPng(pngPath, picturePath);
    }
  } catch (const FileFailure& failure) {
    std::cerr << "tivro-pic: " << failure.file << ": " << failure.message << "\n";
    return 1;
  } catch (const Refused& error) {
    // No file name is put in front here, since the text of a Refused already begins with it;
    // adding one would print it twice.
    std::cerr << "tivro-pic: " << error.what() << "\n";
    return 1;
  }
  return 0;
}

/*
 * Times the graphics-mode drawing calls: a text label, a full-screen box, a picture from memory
 * and one from a file. Every benchmark builds its own GraphicsPc before the timed loop, so
 * creating the directory, encoding the picture and setting the mode are not measured. DrawText and
 * DrawPicture take no machine argument and rely on the attached one.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "hosts/headless/null_host.h"
#include "kit/text_output.h"
#include "pc/current_machine.h"
#include "pc/machine.h"
#include "screen/picture_file.h"

namespace {

using tivro::pc::Machine;

using tivro::headless::NullHost;

// A picture the size of the top band, with every colour in it.
tivro::Picture BannerSizedPicture() {
  tivro::Picture picture{532, 48, {}};
  // Seven pixels in a row share a colour, and each picture row starts 76 + 1 steps after the one
  // above: pixel 0 has colour 0, pixel 532 has (76 + 1) % 16 = 13.
  for (int i = 0; i < picture.width * picture.height; ++i) {
    picture.colours.push_back(static_cast<std::uint8_t>((i / 7 + i / 532) % 16));
  }
  return picture;
}

// The graphics screen, with a home directory holding the picture "tivro.2".
struct GraphicsPc {
  // The order of the members matters: machine is built from host and home, attached from machine,
  // and they are destroyed in reverse.
  NullHost host;
  std::filesystem::path home = std::filesystem::temp_directory_path() / "tivroset-video-bench";
  Machine machine{host, {.homeDirectory = home.string()}};
  tivro::pc::AttachedPc attached{machine};
  GraphicsPc() {
    std::filesystem::create_directories(home);
    std::ofstream(home / "tivro.2", std::ios::binary) << tivro::EncodePicture(BannerSizedPicture());
    machine.SetMode(tivro::pc::VideoMode::kGraphics);
    machine.Video().FillBox(0, 0, 639, 479, 7);
  }
  ~GraphicsPc() {
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
  }
};

void BM_DrawTextLabel(benchmark::State& state) {
  GraphicsPc pc;
  const std::string label = "F5   Name des Virenscanners       ";  // 34 characters
  for (auto _ : state) tivro::DrawText(5, 11, 7, label);
}
BENCHMARK(BM_DrawTextLabel);

void BM_FillWholeScreen(benchmark::State& state) {
  GraphicsPc pc;
  int colour = 0;
  for (auto _ : state) pc.machine.Video().FillBox(0, 0, 640, 480, ++colour & 15);
}
BENCHMARK(BM_FillWholeScreen);

void BM_PutBannerPicture(benchmark::State& state) {
  GraphicsPc pc;
  const tivro::Picture banner = BannerSizedPicture();
  for (auto _ : state) {
    pc.machine.Video().PutImage(54, 8, banner.width, banner.height, banner.colours.data());
  }
}
BENCHMARK(BM_PutBannerPicture);

// The whole way of a picture: search, read, decode, put.
void BM_DrawPictureFromFile(benchmark::State& state) {
  GraphicsPc pc;
  for (auto _ : state) tivro::DrawPicture("tivro.2", 54, 8);
}
BENCHMARK(BM_DrawPictureFromFile);

}  // namespace

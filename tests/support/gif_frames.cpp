/*
 * Decodes a GIF file into plain frame records and rebuilds from them the picture at a chosen point
 * of the animation. ReadGif copies what it needs out of giflib's structures before it closes the
 * file, so the result stands on its own. TotalCs and Picture then work from those records alone.
 */
#include "support/gif_frames.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace tivro::testing {

int GifShown::TotalCs() const {
  return std::accumulate(frames.begin(), frames.end(), 0,
                         [](int sum, const GifFrameShown& frame) { return sum + frame.delayCs; });
}

std::vector<os::Rgb> GifShown::Picture(std::size_t count) const {
  std::vector<os::Rgb> canvas(static_cast<std::size_t>(width) * height, os::Rgb{0, 0, 0});
  // The minimum lets the default count, the largest size_t, mean all frames. Later frames
  // overwrite earlier ones, and pixels that no frame covers stay black.
  for (std::size_t k = 0; k < std::min(count, frames.size()); ++k) {
    const GifFrameShown& frame = frames[k];
    for (int y = 0; y < frame.height; ++y) {
      // On a canvas 10 wide, row 1 of a frame 3 wide at left 2, top 1 is read from pixel 3 and
      // written from (1 + 1) * 10 + 2 = 22.
      std::copy_n(frame.pixels.begin() + static_cast<std::ptrdiff_t>(y) * frame.width, frame.width,
                  canvas.begin() + static_cast<std::ptrdiff_t>(frame.top + y) * width + frame.left);
    }
  }
  return canvas;
}

GifShown ReadGif(const std::string& path) {
  GifShown shown;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr) {
    ADD_FAILURE() << path << ": " << GifErrorString(error);
    return shown;
  }
  if (DGifSlurp(gif) == GIF_ERROR) {
    ADD_FAILURE() << path << ": " << GifErrorString(gif->Error);
    DGifCloseFile(gif, nullptr);
    return shown;
  }
  shown.width = gif->SWidth;
  shown.height = gif->SHeight;
  for (int k = 0; k < gif->ImageCount; ++k) {
    const SavedImage& image = gif->SavedImages[k];
    for (int e = 0; e < image.ExtensionBlockCount; ++e) {
      const ExtensionBlock& block = image.ExtensionBlocks[e];
      // The length is tested first because the block's bytes carry no terminating zero.
      if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
          std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0)
        shown.loops = true;
    }
    GifFrameShown frame;
    frame.left = image.ImageDesc.Left;
    frame.top = image.ImageDesc.Top;
    frame.width = image.ImageDesc.Width;
    frame.height = image.ImageDesc.Height;
    GraphicsControlBlock control{};
    // A frame without a graphics control block keeps its delay of 0.
    if (DGifSavedExtensionToGCB(gif, k, &control) == GIF_OK) frame.delayCs = control.DelayTime;
    // A frame's own colour map takes precedence over the one shared by the file.
    const ColorMapObject* colours =
        image.ImageDesc.ColorMap != nullptr ? image.ImageDesc.ColorMap : gif->SColorMap;
    for (int p = 0; p < frame.width * frame.height; ++p) {
      const GifByteType index = image.RasterBits[p];
      if (colours == nullptr || index >= colours->ColorCount) {
        ADD_FAILURE() << path << ": frame " << k << " has a colour beyond its map";
        DGifCloseFile(gif, nullptr);
        // The frames finished before this one are still returned; this one is dropped.
        return shown;
      }
      const GifColorType& c = colours->Colors[index];
      frame.pixels.push_back({c.Red, c.Green, c.Blue});
    }
    shown.frames.push_back(std::move(frame));
  }
  DGifCloseFile(gif, nullptr);
  return shown;
}

}  // namespace tivro::testing

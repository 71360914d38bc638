/*
 * Encodes an animation through giflib into a string, piece by piece. The constructor writes the
 * header, the shared palette and the loop block, Add appends one frame, and Finish closes the
 * stream and hands the string over. giflib's output goes through a callback that holds the address
 * of bytes_, so the object has to stay where it is while the encoder lives. A null encoder_ marks
 * the finished state, in which Add and Finish throw.
 */
#include "os/gif_animation.h"

#include <fmt/format.h>
#include <gif_lib.h>

#include <array>
#include <stdexcept>

namespace tivro::os {
namespace {

[[noreturn]] void Fail(int error) {
  throw std::runtime_error(fmt::format("GIF: {}", GifErrorString(error)));
}

int AppendToString(GifFileType* gif, const GifByteType* data, int length) {
  static_cast<std::string*>(gif->UserData)
      ->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
  // giflib takes any count other than the one it asked for as a failed write.
  return length;
}

// A colour map of the palette, padded to the power of two GIF needs.
struct ColourMap {
  explicit ColourMap(const std::vector<Rgb>& palette) {
    if (palette.empty() || palette.size() > 256)
      throw std::runtime_error("GIF: a palette holds 1 to 256 colours");
    // Five colours need 3 bits and so get 8 entries, the last three black; GifMakeMapObject
    // refuses a count that is no power of two.
    std::vector<GifColorType> colours(
        std::size_t{1} << GifBitSize(static_cast<int>(palette.size())), GifColorType{0, 0, 0});
    for (std::size_t k = 0; k < palette.size(); ++k)
      colours[k] = {palette[k][0], palette[k][1], palette[k][2]};
    map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
    if (map == nullptr) Fail(E_GIF_ERR_NOT_ENOUGH_MEM);
  }
  ~ColourMap() { GifFreeMapObject(map); }
  ColourMap(const ColourMap&) = delete;
  ColourMap& operator=(const ColourMap&) = delete;
  ColorMapObject* map;
};

}  // namespace

struct GifAnimation::Encoder {
  GifFileType* gif = nullptr;
  // Serves an animation dropped before Finish or a constructor that throws; the close error has
  // nobody to go to.
  ~Encoder() {
    if (gif != nullptr) EGifCloseFile(gif, nullptr);
  }
  void Check(int result) const {
    if (result == GIF_ERROR) Fail(gif->Error);
  }
};

GifAnimation::GifAnimation(int width, int height, const std::vector<Rgb>& palette)
    : width_(width), height_(height), encoder_(std::make_unique<Encoder>()) {
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535)
    throw std::runtime_error("GIF: the canvas is 1 to 65535 pixels each way");
  const ColourMap colours(palette);
  int error = 0;
  encoder_->gif = EGifOpen(&bytes_, AppendToString, &error);
  if (encoder_->gif == nullptr) Fail(error);
  // The version goes out with the screen descriptor, so it is set before it; true selects GIF89a,
  // which defines the extension blocks used here.
  EGifSetGifVersion(encoder_->gif, true);
  encoder_->Check(EGifPutScreenDesc(encoder_->gif, width, height, 8, 0, colours.map));
  // The application block that makes browsers loop it: count 0, for ever.
  static constexpr std::array<GifByteType, 3> kLoopForEver = {1, 0, 0};
  encoder_->Check(EGifPutExtensionLeader(encoder_->gif, APPLICATION_EXT_FUNC_CODE));
  encoder_->Check(EGifPutExtensionBlock(encoder_->gif, 11, "NETSCAPE2.0"));
  encoder_->Check(EGifPutExtensionBlock(encoder_->gif, 3, kLoopForEver.data()));
  encoder_->Check(EGifPutExtensionTrailer(encoder_->gif));
}

// Defined here because unique_ptr needs the complete Encoder. encoder_ is declared after bytes_
// and is destroyed first, so closing an unfinished file can still append to the string.
GifAnimation::~GifAnimation() = default;

void GifAnimation::Add(const GifFrame& frame) {
  if (!encoder_) throw std::runtime_error("GIF: the animation is finished");
  if (frame.width <= 0 || frame.height <= 0 || frame.left < 0 || frame.top < 0 ||
      frame.left + frame.width > width_ || frame.top + frame.height > height_ ||
      frame.indices.size() != static_cast<std::size_t>(frame.width) * frame.height)
    throw std::runtime_error("GIF: a frame off the canvas or of the wrong size");
  if (frame.delayCs < 0 || frame.delayCs > kLongestGifDelayCs)
    throw std::runtime_error("GIF: a frame's delay is 0 to 655.35 s");
  GraphicsControlBlock control{};
  // The canvas stays as this frame leaves it, so the next one need cover only what changes.
  control.DisposalMode = DISPOSE_DO_NOT;
  control.DelayTime = frame.delayCs;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  std::array<GifByteType, 4> extension{};
  // A graphics control block applies to the image that follows, so it is written before the
  // descriptor.
  const auto length = EGifGCBToExtension(&control, extension.data());
  encoder_->Check(EGifPutExtension(encoder_->gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length),
                                   extension.data()));
  std::unique_ptr<ColourMap> local;
  if (!frame.palette.empty()) local = std::make_unique<ColourMap>(frame.palette);
  encoder_->Check(EGifPutImageDesc(encoder_->gif, frame.left, frame.top, frame.width, frame.height,
                                   false, local ? local->map : nullptr));
  // EGifPutLine takes a writable line and may mask its pixels, so each row is copied and the
  // caller's frame stays unchanged.
  std::vector<GifPixelType> row(static_cast<std::size_t>(frame.width));
  for (int y = 0; y < frame.height; ++y) {
    const auto* first = frame.indices.data() + static_cast<std::size_t>(y) * frame.width;
    row.assign(first, first + frame.width);
    encoder_->Check(EGifPutLine(encoder_->gif, row.data(), frame.width));
  }
}

std::string GifAnimation::Finish() {
  if (!encoder_) throw std::runtime_error("GIF: the animation is finished");
  int error = 0;
  GifFileType* gif = encoder_->gif;
  // Taken out first so that ~Encoder does not close it a second time; after the reset the
  // animation counts as finished even if the close fails.
  encoder_->gif = nullptr;
  encoder_.reset();
  // The close frees gif, so its error arrives in the local variable. It also appends the trailer,
  // so bytes_ is moved only afterwards.
  if (EGifCloseFile(gif, &error) == GIF_ERROR) Fail(error);
  return std::move(bytes_);
}

}  // namespace tivro::os

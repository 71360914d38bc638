#include "hosts/headless/gif_recording.h"

#include <algorithm>

#include "pc/arrow_pointer.h"
#include "pc/changed_boxes.h"

namespace tivro::headless {
namespace {

// Browsers show a frame of 0 or 1 hundredths for a tenth of a second.
constexpr std::uint64_t kShortestFrameCs = 2;

std::uint64_t Centiseconds(std::uint64_t milliseconds) {
  return milliseconds / 10;
}

}  // namespace

GifRecording::Look GifRecording::LookOf(pc::Machine& machine) {
  const pc::ScreenImage image = machine.Video().Render();
  Look look;
  look.indices.assign(static_cast<std::size_t>(pc::Vga::kWidth) * pc::Vga::kHeight, 0);
  std::copy(image.indices.begin(), image.indices.end(), look.indices.begin());
  look.palette.assign(image.palette.begin(), image.palette.end());
  const pc::MouseDriver& mouse = machine.Mouse();
  if (machine.Video().Mode() == pc::VideoMode::kGraphics && mouse.PointerVisible())
    pc::OverlayArrowPointer(look.indices, pc::Vga::kWidth, pc::Vga::kHeight, mouse.X(), mouse.Y());
  return look;
}

void GifRecording::Sample(pc::Machine& machine, std::uint64_t milliseconds) {
  const pc::MouseDriver& mouse = machine.Mouse();
  Glance glance;
  glance.generation = machine.Video().Generation();
  glance.pointer = machine.Video().Mode() == pc::VideoMode::kGraphics && mouse.PointerVisible();
  if (glance.pointer) {
    glance.x = mouse.X();
    glance.y = mouse.Y();
  }
  if (glanced_ == glance) return;
  glanced_ = glance;
  Look look = LookOf(machine);
  if (pending_ == look) return;
  const std::uint64_t now = Centiseconds(milliseconds);
  // The first look starts the recording at 0; one too short for a frame of
  // its own gives way to the next.
  if (pending_ && now >= startCs_ + kShortestFrameCs) {
    Write(now);
    startCs_ = now;
  }
  pending_ = std::move(look);
}

// The pending look as a frame that lasts until `untilCs`: the rectangle in
// which it differs from what is on the canvas (all of it for new colours).
void GifRecording::Write(std::uint64_t untilCs) {
  const Look& look = *pending_;
  if (!gif_) {
    gif_.emplace(pc::Vga::kWidth, pc::Vga::kHeight, look.palette);
    colours_ = look.palette;
  }
  pc::PixelBox box{0, 0, pc::Vga::kWidth, pc::Vga::kHeight};
  if (written_ && written_->palette == look.palette) {
    // A look that came back to what is shown still needs a frame for its time.
    box = pc::ChangedBox(written_->indices, look.indices, pc::Vga::kWidth, pc::Vga::kHeight)
              .value_or(pc::PixelBox{0, 0, 1, 1});
  }
  os::GifFrame frame;
  frame.left = box.left;
  frame.top = box.top;
  frame.width = box.Width();
  frame.height = box.Height();
  frame.indices.reserve(static_cast<std::size_t>(frame.width) * frame.height);
  for (int y = box.top; y < box.bottom; ++y) {
    const auto row = look.indices.begin() + static_cast<std::ptrdiff_t>(y) * pc::Vga::kWidth;
    frame.indices.insert(frame.indices.end(), row + box.left, row + box.right);
  }
  // Colours other than the first frame's go with each frame that has them.
  if (look.palette != colours_) frame.palette = look.palette;
  std::uint64_t left = untilCs - startCs_;
  frame.delayCs = static_cast<int>(std::min<std::uint64_t>(left, os::kLongestGifDelayCs));
  gif_->Add(frame);
  left -= static_cast<std::uint64_t>(frame.delayCs);
  // A still screen longer than one frame can last: one unchanged pixel more.
  while (left > 0) {
    os::GifFrame still;
    still.width = 1;
    still.height = 1;
    still.indices = {look.indices[0]};
    still.palette = frame.palette;
    still.delayCs = static_cast<int>(std::min<std::uint64_t>(left, os::kLongestGifDelayCs));
    gif_->Add(still);
    left -= static_cast<std::uint64_t>(still.delayCs);
  }
  written_ = look;
}

std::string GifRecording::Finish(pc::Machine& machine, std::uint64_t milliseconds) {
  Sample(machine, milliseconds);
  if (!pending_) pending_ = LookOf(machine);
  Write(std::max(Centiseconds(milliseconds), startCs_));
  pending_.reset();
  return gif_->Finish();
}

}  // namespace tivro::headless

#include "kit/text_output.h"

#include <cmath>
#include <cstdint>

#include "pc/current_machine.h"

namespace tivro {
namespace {

// Register values are formed from whole numbers; ties go to even, as the
// language runtime converts.
int Whole(float value) {
  return static_cast<int>(std::nearbyint(value));
}

}  // namespace

void DrawText(float column, float row, float colour, std::string_view cp437) {
  pc::Vga& video = pc::ThePc().Video();
  const auto length = static_cast<float>(cp437.size());
  const float x1 = 8.0f * (column - 1.0f);
  const float y1 = 16.0f * (row - 1.0f);
  const float x2 = 8.0f * (column - 1.0f + length);
  const float y2 = 16.0f * row - 1.0f;

  const int background = video.Pixel(Whole(x1), Whole(y1));
  pc::WriteStringCall call;
  call.al = 0;
  call.bl = static_cast<std::uint8_t>(Whole(colour + 128.0f));
  call.bh = 0;
  call.cx = static_cast<std::uint16_t>(cp437.size());
  call.dh = static_cast<std::uint8_t>(Whole(row - 1.0f));
  call.dl = static_cast<std::uint8_t>(Whole(column - 1.0f));
  call.text = cp437;
  // Off the screen there is no colour to take and no box is drawn; the BIOS
  // call still runs and clips its glyphs.
  if (background >= 0) video.FillBox(x1, y1, x2, y2, background);
  video.WriteString(call);
  pc::ThePc().Notes().NoteText({call.dh + 1, call.dl + 1}, cp437, pc::Vga::kTextColumns);
}

}  // namespace tivro

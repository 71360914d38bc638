// Placeholder, replaced by the real adapter.
#include "services/platform/vga.h"
namespace tivro::pc {
Vga::Vga() : framebuffer_(kWidth * kHeight, 0) {}
void Vga::SetMode(VideoMode mode) { mode_ = mode; }
void Vga::SetPaletteEntry(int, int) {}
void Vga::RestoreDefaultPalette() {}
std::array<std::uint8_t, 3> Vga::ColourToRgb(int) { return {}; }
void Vga::Line(double, double, double, double, int) {}
void Vga::Box(double, double, double, double, int) {}
void Vga::FillBox(double, double, double, double, int) {}
void Vga::SetPixel(int, int, int) {}
int Vga::Pixel(int, int) const { return -1; }
void Vga::PutImage(int, int, int, int, const std::uint8_t*) {}
void Vga::WriteString(const WriteStringCall&) {}
void Vga::ClearScreen() {}
void Vga::Locate(int, int) {}
void Vga::Print(std::string_view) {}
void Vga::SetTextColours(int, int) {}
ScreenImage Vga::Render() const { return {}; }
}  // namespace tivro::pc

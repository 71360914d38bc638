// Placeholder: writes an empty font. Replaced by the real generator.
#include <fstream>
int main(int argc, char** argv) {
  if (argc != 3) return 2;
  std::ofstream out(argv[2]);
  out << "#include \"services/platform/vga.h\"\nnamespace tivro::pc {\n"
         "const std::array<std::uint8_t, 256 * 16>& VgaFont() { static const std::array<std::uint8_t, 256 * 16> font{}; return font; }\n}\n";
  return 0;
}

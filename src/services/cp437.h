// Code page 437, the character set of the screen and of every stored text.
// Texts stay bytes inside the system; UTF-8 is made only at the edges.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tivro {

// The character a byte stands for as text: control bytes stay control characters.
char32_t Cp437ToUnicode(std::uint8_t byte);
// The glyph the VGA font shows for a byte: control bytes are the smileys, arrows...
char32_t Cp437GlyphCodepoint(std::uint8_t byte);
// The byte for a character, also for the glyph forms of the control bytes.
std::optional<std::uint8_t> UnicodeToCp437(char32_t codepoint);

std::string Cp437ToUtf8(std::string_view cp437);
// nullopt when the text is not valid UTF-8 or holds a character without a CP437 form.
std::optional<std::string> Utf8ToCp437(std::string_view utf8);

// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t codepoint);

}  // namespace tivro

namespace tivro {
// Whether the text is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);
}  // namespace tivro

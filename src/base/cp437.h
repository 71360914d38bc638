// Code page 437, the character set of the screen and of every stored text.
// Texts stay bytes inside the system; UTF-8 is made only at the edges.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tivro {

// The character a byte stands for as text: control bytes stay control characters.
char32_t Cp437ToUnicode(std::uint8_t byte);
// The glyph the VGA font shows for a byte: control bytes are the smileys, arrows...
char32_t Cp437GlyphCodepoint(std::uint8_t byte);
// The byte for a character, also for the glyph forms of the control bytes.
std::optional<std::uint8_t> UnicodeToCp437(char32_t codepoint);

std::string Cp437ToUtf8(std::string_view cp437);
// Printed text for a terminal: UTF-8 with a terminal's line ends, the
// screen's CR LF (or a lone CR) one LF.
std::string Cp437ToTerminalText(std::string_view cp437);
// nullopt when the text is not valid UTF-8 or holds a character without a CP437 form.
std::optional<std::string> Utf8ToCp437(std::string_view utf8);

// Decodes one UTF-8 sequence at text[pos] and moves past it; nullopt when
// it is malformed.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& pos);

// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t codepoint);

// The text with every byte that is no part of a UTF-8 character replaced by
// U+FFFD, for logs and messages.
std::string ReadableUtf8(std::string_view text);

// Text of the operating system (UTF-8 as a rule, but any bytes but NUL) in the
// front end's code page and back again, without loss. A character with a code
// page 437 form takes that byte; each other byte (of a character the code page
// lacks, or one that is no UTF-8 at all) is kept as it is, behind a NUL, the
// one byte no name, argument or environment string of the system holds.
std::string SystemTextToCp437(std::string_view system);
// A path is one word of a command line: its blanks are kept behind a NUL too,
// so that the command processor does not take it apart.
std::string SystemPathToCp437(std::string_view system);
std::string Cp437ToSystemText(std::string_view cp437);
// The words of a command line, split at its blanks; a blank kept behind a
// NUL belongs to its word.
std::vector<std::string> Cp437Words(std::string_view cp437Line);

// Whether the text is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

}  // namespace tivro

#include "base/cp437.h"

#include <array>

namespace tivro {
namespace {

// Indexed by the byte itself; byte 0 shows as a blank.
constexpr std::array<char16_t, 32> kControlGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  //
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  //
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  //
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// Indexed by the byte minus 0x80.
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  //
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  //
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  //
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  //
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  //
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  //
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  //
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

constexpr char32_t kHouse = 0x2302;  // the glyph of byte 0x7F
constexpr char kKeptByte = '\0';     // the next byte is the system's own
constexpr char32_t kReplacement = 0xFFFD;

// The byte that stands for the character as text; the glyph forms of the
// control bytes do not count, as they would not come back as themselves.
std::optional<std::uint8_t> TextByte(char32_t codepoint) {
  if (codepoint < 0x80) return static_cast<std::uint8_t>(codepoint);
  for (std::size_t i = 0; i < kUpperHalf.size(); ++i) {
    // 0xFC stands at index 1, so ü becomes byte 0x81.
    if (kUpperHalf[i] == codepoint) return static_cast<std::uint8_t>(0x80 + i);
  }
  return std::nullopt;
}

std::string SystemToCp437(std::string_view system, bool keepBlanks) {
  std::string out;
  out.reserve(system.size());
  std::size_t pos = 0;
  while (pos < system.size()) {
    // Decoding works on a copy, so pos still marks the start of the character if its bytes have to
    // be kept.
    std::size_t next = pos;
    const std::optional<char32_t> codepoint = DecodeUtf8(system, next);
    const std::optional<std::uint8_t> byte = codepoint ? TextByte(*codepoint) : std::nullopt;
    // A NUL in the input must not pass as plain text, since it would be read back as a marker; it
    // is kept as two NULs instead.
    if (byte && *byte != kKeptByte && !(keepBlanks && *byte == ' ')) {
      out += static_cast<char>(*byte);
      pos = next;
      continue;
    }
    // A valid character without a byte is kept whole, a malformed one byte at a time. The euro
    // sign E2 82 AC becomes 00 E2 00 82 00 AC.
    const std::size_t end = codepoint ? next : pos + 1;
    for (; pos < end; ++pos) {
      out += kKeptByte;
      out += system[pos];
    }
  }
  return out;
}

}  // namespace

// Decodes one UTF-8 sequence at text[pos]; nullopt when it is malformed.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& pos) {
  // On success pos moves past the sequence; on failure it stays where it was, and callers rely on
  // that to step on by themselves. The text must not be at its end.
  const auto lead = static_cast<unsigned char>(text[pos]);
  int length = 0;
  char32_t codepoint = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    codepoint = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    codepoint = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    codepoint = lead & 0x07;
  } else {
    return std::nullopt;
  }
  // A sequence cut off by the end of the text counts as malformed.
  if (pos + length > text.size()) return std::nullopt;
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    // Each following byte adds six bits: for C3 BC the lead leaves 3, and 3 * 64 + 0x3C is 0xFC,
    // the letter ü.
    codepoint = (codepoint << 6) | (next & 0x3F);
  }
  // Indexed by length, the smallest code point that needs that many bytes. It rejects overlong
  // forms such as C0 80, which would otherwise decode to 0.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (codepoint < kSmallest[length] || codepoint > 0x10FFFF ||
      (codepoint >= 0xD800 && codepoint <= 0xDFFF)) {
    return std::nullopt;
  }
  pos += length;
  return codepoint;
}

char32_t Cp437ToUnicode(std::uint8_t byte) {
  if (byte < 0x80) return byte;
  return kUpperHalf[byte - 0x80];
}

char32_t Cp437GlyphCodepoint(std::uint8_t byte) {
  if (byte < 0x20) return kControlGlyphs[byte];
  if (byte == 0x7F) return kHouse;
  return Cp437ToUnicode(byte);
}

std::optional<std::uint8_t> UnicodeToCp437(char32_t codepoint) {
  // The text meaning goes first, so code points below 0x80 map to themselves before the glyph
  // forms are tried.
  if (const auto byte = TextByte(codepoint)) return byte;
  // Starts at 1 because the glyph of byte 0 is the blank, which TextByte has already answered with
  // 0x20.
  for (std::size_t i = 1; i < kControlGlyphs.size(); ++i) {
    if (kControlGlyphs[i] == codepoint) return static_cast<std::uint8_t>(i);
  }
  if (codepoint == kHouse) return 0x7F;
  return std::nullopt;
}

// Does not check the code point; surrogates or values above 0x10FFFF would give malformed UTF-8.
void AppendUtf8(std::string& out, char32_t codepoint) {
  if (codepoint < 0x80) {
    out += static_cast<char>(codepoint);
  } else if (codepoint < 0x800) {
    out += static_cast<char>(0xC0 | (codepoint >> 6));
    out += static_cast<char>(0x80 | (codepoint & 0x3F));
  } else if (codepoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codepoint >> 12));
    out += static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codepoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codepoint >> 18));
    out += static_cast<char>(0x80 | ((codepoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codepoint & 0x3F));
  }
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char byte : cp437) AppendUtf8(out, Cp437ToUnicode(static_cast<std::uint8_t>(byte)));
  return out;
}

std::string Cp437ToTerminalText(std::string_view cp437) {
  const std::string utf8 = Cp437ToUtf8(cp437);
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] != '\r') {
      out += utf8[i];
      continue;
    }
    out += '\n';
    // Skips the LF of a CR LF pair, so that the pair gives one line end and not two.
    if (i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
  }
  return out;
}

std::optional<std::string> Utf8ToCp437(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const auto codepoint = DecodeUtf8(utf8, pos);
    if (!codepoint) return std::nullopt;
    // Glyph forms count here, unlike in SystemToCp437: U+263A becomes byte 1.
    const auto byte = UnicodeToCp437(*codepoint);
    if (!byte) return std::nullopt;
    out += static_cast<char>(*byte);
  }
  return out;
}

std::string ReadableUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    if (DecodeUtf8(text, pos)) {
      out.append(text.substr(start, pos - start));
    } else {
      AppendUtf8(out, kReplacement);
      // Going on by a single byte finds the next valid character again; a cut-off E2 82 gives two
      // replacement characters.
      ++pos;
    }
  }
  return out;
}

std::string SystemTextToCp437(std::string_view system) {
  return SystemToCp437(system, false);
}

std::string SystemPathToCp437(std::string_view system) {
  return SystemToCp437(system, true);
}

std::string Cp437ToSystemText(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (std::size_t i = 0; i < cp437.size(); ++i) {
    if (cp437[i] == kKeptByte) {
      // The byte after the marker is copied raw, without conversion. A marker at the very end has
      // nothing to keep and is dropped.
      if (++i < cp437.size()) out += cp437[i];
      continue;
    }
    AppendUtf8(out, Cp437ToUnicode(static_cast<std::uint8_t>(cp437[i])));
  }
  return out;
}

// The markers stay in the words, so each word can still go through Cp437ToSystemText. Runs of
// blanks give no empty words.
std::vector<std::string> Cp437Words(std::string_view cp437Line) {
  std::vector<std::string> words;
  std::string word;
  for (std::size_t i = 0; i < cp437Line.size(); ++i) {
    if (cp437Line[i] == ' ') {
      if (!word.empty()) words.push_back(std::move(word));
      // A moved-from string has no guaranteed content, so it is emptied before the next word.
      word.clear();
      continue;
    }
    word += cp437Line[i];
    // Takes the kept byte along unseen, so a blank behind a NUL does not end the word.
    if (cp437Line[i] == kKeptByte && i + 1 < cp437Line.size()) word += cp437Line[++i];
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

bool IsValidUtf8(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (!DecodeUtf8(text, pos)) return false;
  }
  return true;
}

}  // namespace tivro

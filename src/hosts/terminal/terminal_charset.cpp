#include "hosts/terminal/terminal_charset.h"

#include <glib.h>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "base/charset_fallback.h"
#include "base/cp437.h"

namespace tivro::terminal {
namespace {

std::string Lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

TerminalCharset::TerminalCharset(std::string codeset, LineDrawingSet lines)
    : codeset_(std::move(codeset)), lines_(std::move(lines)) {
  const std::string lowered = Lowered(codeset_);
  if (lowered.empty() || lowered == "utf-8" || lowered == "utf8") {
    kind_ = Kind::kUtf8;
  } else if (lowered == "ansi_x3.4-1968" || lowered == "ascii" || lowered == "us-ascii") {
    kind_ = Kind::kAscii;
  } else {
    kind_ = Kind::kOther;
  }
}

bool TerminalCharset::Converted(std::string& out, char32_t character) const {
  // ASCII has nothing to convert to: Append sends characters below 0x80 itself before it comes
  // here.
  if (kind_ != Kind::kOther) return false;
  std::string utf8;
  AppendUtf8(utf8, character);
  iconv_t conversion = ::iconv_open(codeset_.c_str(), "UTF-8");
  if (conversion == reinterpret_cast<iconv_t>(-1)) return false;
  std::array<char, 8> converted{};
  char* in = utf8.data();
  std::size_t inLeft = utf8.size();
  char* to = converted.data();
  std::size_t toLeft = converted.size();
  const std::size_t result = ::iconv(conversion, &in, &inLeft, &to, &toLeft);
  ::iconv_close(conversion);
  // iconv gives -1 for a character the set lacks or one needing more than the 8 bytes. toLeft
  // counts down, so a one-byte result leaves 7 and 8 - 7 = 1 byte is appended.
  if (result == static_cast<std::size_t>(-1) || inLeft != 0) return false;
  out.append(converted.data(), converted.size() - toLeft);
  return true;
}

char TerminalCharset::LineCharacter(char32_t character) const {
  if (lines_.enter.empty()) return 0;
  const char vt100 = Vt100Line(character);
  if (vt100 == 0) return 0;
  // With "lqkx" a vt100 of 'k' gives 'x'; k + 1 keeps an odd last character from being read as a
  // pair.
  for (std::size_t k = 0; k + 1 < lines_.characters.size(); k += 2) {
    if (lines_.characters[k] == vt100) return lines_.characters[k + 1];
  }
  return 0;
}

void TerminalCharset::Append(std::string& out, char32_t character, bool& inLines) const {
  if (kind_ == Kind::kUtf8) {
    AppendUtf8(out, character);
    return;
  }
  std::string plain;
  if (character < 0x80) {
    plain = static_cast<char>(character);
  } else if (!Converted(plain, character)) {
    if (const char line = LineCharacter(character)) {
      // Only the first line character of a run sends the switch.
      if (!inLines) out += lines_.enter;
      inLines = true;
      out += line;
      return;
    }
    plain = AsciiSign(character);
  }
  // Ordinary bytes sent while the line-drawing set is on could show as lines.
  LeaveLines(out, inLines);
  out += plain;
}

void TerminalCharset::Append(std::string& out, char32_t character) const {
  bool inLines = false;
  Append(out, character, inLines);
  LeaveLines(out, inLines);
}

void TerminalCharset::LeaveLines(std::string& out, bool& inLines) const {
  if (inLines) out += lines_.leave;
  inLines = false;
}

std::string TerminalCharset::EnableLines() const {
  return Utf8() ? std::string() : lines_.enable;
}

std::string_view TerminalCharset::Spelling(char32_t character) const {
  if (kind_ == Kind::kUtf8) return {};
  const std::string_view spelled = GermanSpelling(character);
  std::string converted;
  // The conversion is only a test; its bytes are dropped.
  if (spelled.empty() || Converted(converted, character)) return {};
  return spelled;
}

std::string TerminalCharset::FromUtf8(std::string_view utf8) const {
  if (kind_ == Kind::kUtf8) return std::string(utf8);
  const std::string text(utf8);
  std::string out;
  // The loop below steps by lead bytes and stops at a NUL, so it needs valid text; anything else
  // goes back unchanged.
  if (!g_utf8_validate(text.c_str(), static_cast<gssize>(text.size()), nullptr)) return text;
  bool inLines = false;
  for (const char* at = text.c_str(); *at != '\0'; at = g_utf8_next_char(at)) {
    const char32_t character = g_utf8_get_char(at);
    if (const std::string_view spelled = Spelling(character); !spelled.empty()) {
      LeaveLines(out, inLines);
      out += spelled;
    } else {
      Append(out, character, inLines);
    }
  }
  LeaveLines(out, inLines);
  return out;
}

std::string CodesetOfLocale(const std::string& name) {
  const locale_t locale = ::newlocale(LC_CTYPE_MASK, name.c_str(), static_cast<locale_t>(0));
  if (locale != static_cast<locale_t>(0)) {
    // Copied before the locale is freed, as the name belongs to it.
    std::string codeset = ::nl_langinfo_l(CODESET, locale);
    ::freelocale(locale);
    return codeset;
  }
  const std::string lowered = Lowered(name);
  if (lowered.find("utf-8") != std::string::npos || lowered.find("utf8") != std::string::npos) {
    return "UTF-8";
  }
  // language_territory.codeset@modifier
  const std::size_t dot = name.find('.');
  if (dot == std::string::npos) return "ANSI_X3.4-1968";
  // "de_DE.ISO-8859-15@euro" has its dot at 5 and '@' at 17: 11 characters from 6. Without '@' the
  // count is huge and substr stops at the end.
  return name.substr(dot + 1, name.find('@', dot) - dot - 1);
}

}  // namespace tivro::terminal

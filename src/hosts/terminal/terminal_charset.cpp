#include "hosts/terminal/terminal_charset.h"

#include <glib.h>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "base/cp437.h"

namespace tivro::terminal {
namespace {

struct Fallback {
  char32_t character;
  char ascii;
};

// What the screen shows besides ASCII: the German letters and the code page's
// line and block characters.
constexpr std::array kFallbacks = {
    Fallback{U'ä', 'a'}, Fallback{U'ö', 'o'}, Fallback{U'ü', 'u'}, Fallback{U'Ä', 'A'},
    Fallback{U'Ö', 'O'}, Fallback{U'Ü', 'U'}, Fallback{U'ß', 's'}, Fallback{U'é', 'e'},
    Fallback{U'×', 'x'}, Fallback{U'·', '.'}, Fallback{U'°', 'o'},
};

char AsciiFor(char32_t character) {
  if (character < 0x80) return static_cast<char>(character);
  for (const auto& fallback : kFallbacks) {
    if (fallback.character == character) return fallback.ascii;
  }
  if (character >= 0x2500 && character <= 0x257F) {  // box drawing
    const bool horizontal = character == 0x2500 || character == 0x2501 || character == 0x2550;
    const bool vertical = character == 0x2502 || character == 0x2503 || character == 0x2551;
    return horizontal ? '-' : vertical ? '|' : '+';
  }
  if (character >= 0x2580 && character <= 0x259F) return '#';  // blocks and shades
  return '?';
}

std::string Lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

TerminalCharset::TerminalCharset(std::string codeset) : codeset_(std::move(codeset)) {
  const std::string lowered = Lowered(codeset_);
  if (lowered.empty() || lowered == "utf-8" || lowered == "utf8") {
    kind_ = Kind::kUtf8;
  } else if (lowered == "ansi_x3.4-1968" || lowered == "ascii" || lowered == "us-ascii") {
    kind_ = Kind::kAscii;
  } else {
    kind_ = Kind::kOther;
  }
}

void TerminalCharset::Append(std::string& out, char32_t character) const {
  if (kind_ == Kind::kUtf8) {
    AppendUtf8(out, character);
    return;
  }
  if (kind_ == Kind::kOther && character >= 0x80) {
    std::string utf8;
    AppendUtf8(utf8, character);
    iconv_t conversion = ::iconv_open(codeset_.c_str(), "UTF-8");
    if (conversion != reinterpret_cast<iconv_t>(-1)) {
      std::array<char, 8> converted{};
      char* in = utf8.data();
      std::size_t inLeft = utf8.size();
      char* to = converted.data();
      std::size_t toLeft = converted.size();
      const std::size_t result = ::iconv(conversion, &in, &inLeft, &to, &toLeft);
      ::iconv_close(conversion);
      if (result != static_cast<std::size_t>(-1) && inLeft == 0) {
        out.append(converted.data(), converted.size() - toLeft);
        return;
      }
    }
  }
  out += AsciiFor(character);
}

std::string TerminalCharset::FromUtf8(std::string_view utf8) const {
  if (kind_ == Kind::kUtf8) return std::string(utf8);
  const std::string text(utf8);
  std::string out;
  if (!g_utf8_validate(text.c_str(), static_cast<gssize>(text.size()), nullptr)) return text;
  for (const char* at = text.c_str(); *at != '\0'; at = g_utf8_next_char(at)) {
    Append(out, g_utf8_get_char(at));
  }
  return out;
}

std::string CodesetOfLocale(const std::string& name) {
  const locale_t locale = ::newlocale(LC_CTYPE_MASK, name.c_str(), static_cast<locale_t>(0));
  if (locale != static_cast<locale_t>(0)) {
    std::string codeset = ::nl_langinfo_l(CODESET, locale);
    ::freelocale(locale);
    return codeset;
  }
  const std::string lowered = Lowered(name);
  if (lowered.find("utf-8") != std::string::npos || lowered.find("utf8") != std::string::npos) {
    return "UTF-8";
  }
  const std::size_t dot = name.find('.');
  return dot == std::string::npos ? "ANSI_X3.4-1968" : name.substr(dot + 1);
}

}  // namespace tivro::terminal

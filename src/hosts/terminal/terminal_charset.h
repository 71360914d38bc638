// The character set of the user's locale (its LC_CTYPE's codeset), in which
// the terminal shows what it is sent: UTF-8, another set (ISO 8859-1, ...)
// through iconv, or plain ASCII in the C locale. Outside UTF-8 lines go
// through the terminal's own line-drawing set, which works in any locale,
// and German letters the set lacks are written as German does without them
// ("fuer" for "für"), where there is room.
#pragma once

#include <string>
#include <string_view>

namespace tivro::terminal {

// The terminal's line-drawing set, as terminfo gives it.
struct LineDrawingSet {
  std::string characters;  // acsc: pairs of a VT100 line character and what to send for it
  std::string enter;       // smacs
  std::string leave;       // rmacs
  std::string enable;      // enacs, where the terminal needs it first
};

class TerminalCharset {
 public:
  // `codeset` as nl_langinfo(CODESET) names it; empty for UTF-8.
  explicit TerminalCharset(std::string codeset = "UTF-8", LineDrawingSet lines = {});

  bool Utf8() const { return kind_ == Kind::kUtf8; }
  bool Ascii() const { return kind_ == Kind::kAscii; }

  // One character in one terminal cell. `inLines` says whether the terminal
  // is in its line-drawing set, and is kept up to date.
  void Append(std::string& out, char32_t character, bool& inLines) const;
  void Append(std::string& out, char32_t character) const;
  // Back to the ordinary set where the line-drawing set is in use.
  void LeaveLines(std::string& out, bool& inLines) const;
  // What makes the line-drawing set available; sent before the first lines.
  std::string EnableLines() const;
  // How German writes a letter this set lacks ("ae" for "ä"); empty for
  // one the set has, or one German does not write so.
  std::string_view Spelling(char32_t character) const;

  // Free text, with letters spelled out and lines as the set has them.
  std::string FromUtf8(std::string_view utf8) const;

 private:
  enum class Kind { kUtf8, kAscii, kOther };
  bool Converted(std::string& out, char32_t character) const;
  // What the terminal's line-drawing set sends for the character; 0 for none.
  char LineCharacter(char32_t character) const;

  std::string codeset_;
  LineDrawingSet lines_;
  Kind kind_;
};

// The codeset of the locale that `name` names ("" for the C locale); the
// name's own suffix where the locale is not installed.
std::string CodesetOfLocale(const std::string& name);

}  // namespace tivro::terminal

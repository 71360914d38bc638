// The character set of the user's locale (its LC_CTYPE's codeset), in which
// the terminal shows what it is sent: UTF-8, another set (ISO 8859-1, ...)
// through iconv, or plain ASCII in the C locale, where letters such as "ü"
// are sent as the nearest ASCII letter.
#pragma once

#include <string>
#include <string_view>

namespace tivro::terminal {

class TerminalCharset {
 public:
  // `codeset` as nl_langinfo(CODESET) names it; empty for UTF-8.
  explicit TerminalCharset(std::string codeset = "UTF-8");

  bool Utf8() const { return kind_ == Kind::kUtf8; }
  bool Ascii() const { return kind_ == Kind::kAscii; }
  const std::string& Codeset() const { return codeset_; }

  void Append(std::string& out, char32_t character) const;
  std::string FromUtf8(std::string_view utf8) const;

 private:
  enum class Kind { kUtf8, kAscii, kOther };
  std::string codeset_;
  Kind kind_;
};

// The codeset of the locale that `name` names ("" for the C locale); the
// name's own suffix where the locale is not installed.
std::string CodesetOfLocale(const std::string& name);

}  // namespace tivro::terminal

/*
 * Looks a terminal type up in terminfo and copies the answers into a plain struct. Strings are
 * copied before the entry is freed, so the result outlives it. An empty or unfound type gives the
 * defaults, with `known` false.
 */
#include "hosts/terminal/terminal_description.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <string>

namespace tivro::terminal {
namespace {

bool Flag(const char* name) {
  // -1 stands for a name that is no boolean capability, 0 for an absent one: both are false.
  return tigetflag(const_cast<char*>(name)) > 0;
}

// A string capability without its padding ("$<2>"), which is for delays
// that no terminal of today needs.
std::string String(const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  std::string text = value;
  // Erasing closes the gap, so the search resumes at the same place: "A$<2>B" becomes "AB".
  for (std::size_t at = text.find("$<"); at != std::string::npos; at = text.find("$<", at)) {
    const std::size_t end = text.find('>', at);
    if (end == std::string::npos) break;
    text.erase(at, end - at + 1);
  }
  return text;
}

}  // namespace

TerminalDescription DescriptionOf(const std::string& term) {
  TerminalDescription description;
  if (term.empty()) return description;
  int error = 0;
  // Given `error`, setupterm returns on failure instead of ending the program.
  if (setupterm(term.c_str(), STDOUT_FILENO, &error) != OK) return description;
  description.known = true;
  description.colours = std::max(0, tigetnum(const_cast<char*>("colors")));
  description.cursorAddressing = !String("cup").empty();
  description.directColour = Flag("RGB") || Flag("Tc");
  description.lineDrawing = {String("acsc"), String("smacs"), String("rmacs"), String("enacs")};
  if (description.lineDrawing.characters.empty() || description.lineDrawing.leave.empty())
    description.lineDrawing = {};
  del_curterm(cur_term);
  return description;
}

}  // namespace tivro::terminal

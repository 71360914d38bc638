#include "hosts/terminal/terminal_description.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace tivro::terminal {
namespace {

bool Flag(const char* name) {
  return tigetflag(const_cast<char*>(name)) > 0;
}

}  // namespace

TerminalDescription DescriptionOf(const std::string& term) {
  TerminalDescription description;
  if (term.empty()) return description;
  int error = 0;
  if (setupterm(term.c_str(), STDOUT_FILENO, &error) != OK) return description;
  description.known = true;
  description.colours = std::max(0, tigetnum(const_cast<char*>("colors")));
  const char* cup = tigetstr(const_cast<char*>("cup"));
  description.cursorAddressing = cup != nullptr && cup != reinterpret_cast<char*>(-1);
  description.directColour = Flag("RGB") || Flag("Tc");
  del_curterm(cur_term);
  return description;
}

}  // namespace tivro::terminal

// The user's word on the terminal, from TIVRO_TERMINAL_FEATURES, for a
// terminal the table does not know or knows wrongly (as tmux's
// terminal-features): a comma list of a kind's name and of features, later
// words winning, e.g. "foot" or "xterm,rxvt-keys,no-mouse". Documented in
// docs/terminals.md and the manual page.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "hosts/terminal/terminal_kinds.h"

namespace tivro::terminal {

struct TerminalFeatures {
  std::optional<TerminalKind> kind;  // the terminal is this one, whatever it answers
  std::optional<SymbolSet> symbols;
  std::optional<FunctionKeyNumbering> keys;
  std::optional<bool> mouse;
  std::optional<MetaEscape> meta;
  std::optional<bool> queries;  // DECRQM and the size query asked
  std::optional<std::size_t> imagePatches;
  std::string ignored;  // the words that meant nothing, for a message

  TerminalTraits AppliedTo(TerminalTraits traits) const;
};

TerminalFeatures ParseTerminalFeatures(const char* words);

}  // namespace tivro::terminal

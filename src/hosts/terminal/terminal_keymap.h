// Which BIOS key a key libtermkey decoded stands for. Function keys come as
// xterm, rxvt, the Linux console and tmux send them; Alt as libtermkey's
// modifier (an ESC prefix, or a meta bit made into one).
#pragma once

#include <termkey.h>

#include <optional>
#include <string>

#include "pc/keyboard_buffer.h"

namespace tivro::terminal {

// What function keys past F12 stand for. xterm's terminal descriptions (and
// tmux's) count Shift+F1 as F13, Ctrl+F1 as F25, Ctrl+Shift+F1 as F37 and
// Alt+F1 as F49; rxvt and the Linux console send Shift+F3..F10 as F13..F20.
// Which terminal numbers them how is in the table of terminal kinds.
enum class FunctionKeyNumbering { kXterm, kRxvt };

std::optional<pc::Key> BiosKeyFor(const TermKeyKey& key, FunctionKeyNumbering numbering);

// Whether a byte with the eighth bit set that is no character of the
// locale's encoding is Alt with the byte below it (meta): only in ASCII,
// where no character has that bit. In UTF-8 such a byte is a stray or cut
// character (Latin-1 text pasted), and Alt comes as ESC (mode 1036), or,
// from a terminal that cannot send ESC for Alt (mosh), as the character
// 0x80 above the letter (below).
bool MetaBytesFor(const std::string& codeset);

// Alt with the letter 0x80 below this character ("ì" for Alt+L), as a
// terminal whose Alt sets the eighth bit sends it; nothing for a character
// that is not 0x80 above a letter ("ü" is above '|', "ß" above '_').
std::optional<pc::Key> EighthBitAltKeyFor(char32_t codepoint);

}  // namespace tivro::terminal

// Which BIOS key a key libtermkey decoded stands for. Function keys come as
// xterm, rxvt, the Linux console and tmux send them; Alt as libtermkey's
// modifier (an ESC prefix, or a meta bit made into one).
#pragma once

#include <termkey.h>

#include <optional>

#include "services/platform/keyboard_buffer.h"

namespace tivro::pc {

std::optional<Key> BiosKeyFor(const TermKeyKey& key);

}  // namespace tivro::pc

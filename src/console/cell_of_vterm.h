// One cell of libvterm's screen as a text cell: the character in code page
// 437 and the attribute. Bold brightens the foreground, reverse swaps the
// colours; bit 7 is the bright background's, the console running with the
// VGA's blink bit off. Blinking text shows steady.
#pragma once

#include <vterm.h>

#include "pc/vga.h"

namespace tivro::console {

pc::TextCell TextCellOf(const VTermScreenCell& cell);

}  // namespace tivro::console

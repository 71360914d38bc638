// One cell of libvterm's screen as a text cell: the character in code page
// 437 and the attribute. Bold brightens the foreground, reverse swaps the
// colours, blink sets bit 7; bright backgrounds show dark, as on a VGA
// whose bit 7 blinks.
#pragma once

#include <vterm.h>

#include "services/platform/vga.h"

namespace tivro::pc {

TextCell TextCellOf(const VTermScreenCell& cell);

}  // namespace tivro::pc

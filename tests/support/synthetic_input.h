// Input put into SDL's event queue as the window system would deliver it: for
// checking the window backend where there is no user (or no display at all).
#pragma once

#include <string_view>

#include "hosts/sdl/sdl_keymap.h"

namespace tivro::sdl::synthetic {

// A key going down at the position SDL names `position` ("F1", "Return").
void PushKeyDown(std::string_view position, KeyModifiers modifiers = {});
// Text the layout typed.
void PushText(std::string_view utf8);
// A mouse button (1 left, 2 middle, 3 right) at a point of the window.
void PushMouseButton(int button, bool down, int x, int y);
// The window's close button.
void PushWindowClose();

}  // namespace tivro::sdl::synthetic

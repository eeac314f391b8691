#pragma once

#include <cstdint>

// The process-wide mouse cursor mode that widgets and menus write and the
// screen applies each frame: 0 arrow, 1 I-beam, 2 hand, 3 the screen's cursor
// image, 4 hidden. Widgets that write it also show the cursor
// (SDL_ShowCursor(1)), as KeScreen::SetCursorMode does.
extern int32_t KeCursorMode;

// Kept by the input's event pump from the window's pointer enter and leave
// events; the screen applies the cursor mode only while this is false.
extern bool KeMouseOutsideWindow;

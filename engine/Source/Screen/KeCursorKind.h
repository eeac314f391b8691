#pragma once

#include <cstdint>

// The mouse cursor's look. The screen draws KeCursorImage itself and hides the
// system's cursor for it and for KeCursorHidden; any other value shows the
// system's current cursor.
enum KeCursorKind : int32_t {
    KeCursorArrow = 0,
    KeCursorIBeam = 1,
    KeCursorHand = 2,
    KeCursorImage = 3,
    KeCursorHidden = 4,
};

// The process-wide mouse cursor mode that widgets and menus write and the
// screen applies each frame. Widgets that write it also show the cursor
// (SDL_ShowCursor(1)), as KeScreen::SetCursorMode does.
extern KeCursorKind KeCursorMode;

// Kept by the input's event pump from the window's pointer enter and leave
// events; the screen applies the cursor mode only while this is false.
extern bool KeMouseOutsideWindow;

#pragma once
// Platform layer: whether a window manager looks after the windows.
// Provides: HasWindowManager, false only on an X display on which no window
// manager announces itself as the window-manager hints ask
// (_NET_SUPPORTING_WM_CHECK on the root window, naming a window that names
// itself); any other display, and a window SDL cannot describe, counts as
// managed.

struct SDL_Window;

namespace platform {

bool HasWindowManager(SDL_Window* window);

} // namespace platform

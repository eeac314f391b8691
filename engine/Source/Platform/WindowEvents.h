#pragma once
// Platform layer: the window's own events.
// Provides: the window events the engine reacts to (the window gained the
// keyboard focus, the pointer entered or left it), read from SDL's event queue
// by the input's event pump.

union SDL_Event;

namespace platform {

enum class WindowEvent { Other, FocusGained, PointerEntered, PointerLeft };

WindowEvent ClassifyWindowEvent(const SDL_Event& event);

} // namespace platform

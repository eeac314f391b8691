/*
 * Reduces an SDL event to the few window changes the engine tells apart.
 */
#include "Platform/WindowEvents.h"

#include <SDL.h>

namespace platform {

WindowEvent ClassifyWindowEvent(const SDL_Event& event)
{
    // SDL_Event is a union: its window member may be read only for this type.
    if (event.type != SDL_WINDOWEVENT) {
        return WindowEvent::Other;
    }
    switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: return WindowEvent::FocusGained;
    case SDL_WINDOWEVENT_ENTER: return WindowEvent::PointerEntered;
    case SDL_WINDOWEVENT_LEAVE: return WindowEvent::PointerLeft;
    default: return WindowEvent::Other;
    }
}

} // namespace platform

/*
 * Passes each call straight to SDL, whose event queue and device state the whole process shares.
 */
#include "Platform/EventSource.h"

#include <SDL.h>

namespace platform {
namespace {

class SdlSource final : public EventSource {
public:
    void PumpEvents() override { SDL_PumpEvents(); }
    bool HasQuitEvent() override { return SDL_HasEvent(SDL_QUIT) == SDL_TRUE; }
    void DropInputEvents() override
    {
        // Each flush takes an inclusive range of event types: the first spans keys, text and
        // mouse, and the pad ranges end before the device-added and device-removed events, which
        // stay queued.
        SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
        SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_JOYBUTTONUP);
        SDL_FlushEvents(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERBUTTONUP);
    }
    bool PollEvent(SDL_Event& event) override { return SDL_PollEvent(&event) != 0; }
    const uint8_t* KeyboardState() override { return SDL_GetKeyboardState(nullptr); }
    uint32_t MouseState(int32_t& x, int32_t& y) override
    {
        int windowX = 0;
        int windowY = 0;
        const Uint32 buttons = SDL_GetMouseState(&windowX, &windowY);
        x = windowX;
        y = windowY;
        return buttons;
    }
};

} // namespace

EventSource& SdlEventSource()
{
    // Made on the first call and shared by later ones.
    static SdlSource source;
    return source;
}

} // namespace platform

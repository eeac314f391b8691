// The game takes its frame time from SDL's tick counter, the wall clock. A
// test or benchmark that steps the platform's manual clock a frame at a time
// has SDL's counter follow it, so that each frame is the same frame time
// later whatever the machine's load: the racer runs the same way in every
// run. Without the manual clock, SDL's own counter answers. Linked into the
// test and the benchmark programs, never into the game.
#include "Platform/MonotonicClock.h"

#include <SDL.h>
#include <dlfcn.h>

extern "C" Uint32 SDL_GetTicks(void)
{
    static const auto sdlTicks = reinterpret_cast<Uint32 (*)()>(dlsym(RTLD_NEXT, "SDL_GetTicks"));
    if (platform::ManualClockOn()) {
        return static_cast<Uint32>(platform::MonotonicMilliseconds());
    }
    return sdlTicks != nullptr ? sdlTicks() : 0;
}

/*
 * Shows, hides and keeps the system cursors. Each shape is made on its first use and stays in a
 * table indexed by the enum's value, so the table must grow with the enum.
 */
#include "Platform/SystemCursors.h"

#include <SDL.h>

namespace platform {
namespace {
SDL_Cursor* g_cursors[3] = {nullptr, nullptr, nullptr};

SDL_SystemCursor SdlShape(SystemCursor shape)
{
    switch (shape) {
    case SystemCursor::Arrow: return SDL_SYSTEM_CURSOR_ARROW;
    case SystemCursor::IBeam: return SDL_SYSTEM_CURSOR_IBEAM;
    case SystemCursor::Hand: return SDL_SYSTEM_CURSOR_HAND;
    }
    return SDL_SYSTEM_CURSOR_ARROW;
}
} // namespace

void ShowSystemCursor(SystemCursor shape)
{
    SDL_Cursor*& cursor = g_cursors[static_cast<int>(shape)];
    // A failed creation leaves the entry null, so the next call for this shape tries again.
    if (!cursor) {
        cursor = SDL_CreateSystemCursor(SdlShape(shape));
    }
    SDL_ShowCursor(SDL_ENABLE);
    SDL_SetCursor(cursor);
}

void HideCursor()
{
    SDL_ShowCursor(SDL_DISABLE);
    SDL_SetCursor(nullptr);
}

void ShowCurrentCursor()
{
    SDL_ShowCursor(SDL_ENABLE);
    SDL_SetCursor(nullptr);
}

void ReleaseSystemCursors()
{
    for (SDL_Cursor*& cursor : g_cursors) {
        if (cursor) {
            SDL_FreeCursor(cursor);
            // Cleared so that a later show makes a new cursor instead of using the freed one.
            cursor = nullptr;
        }
    }
}

} // namespace platform

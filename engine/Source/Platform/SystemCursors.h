#pragma once
// Platform layer: the system mouse cursors.
// Provides: showing the system arrow, I-beam or hand cursor (made once with
// SDL_CreateSystemCursor and kept), hiding the cursor, and releasing the kept
// cursors before the video subsystem goes.

namespace platform {

enum class SystemCursor { Arrow, IBeam, Hand };

// Shows the cursor with the given system shape.
void ShowSystemCursor(SystemCursor shape);

// Hides the cursor and asks SDL to redraw it.
void HideCursor();

// Shows the cursor in whatever shape it has and asks SDL to redraw it.
void ShowCurrentCursor();

// Frees the kept cursors; the next show makes them again.
void ReleaseSystemCursors();

} // namespace platform

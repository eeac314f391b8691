#pragma once
// Platform layer: a window taken away under the program.
// Provides: WatchForWindowLoss, after which an X error about the program's
// window (destroyed by another client: a window manager, a tool, the X
// server's own reset of it) no longer ends the process, as Xlib's default
// handler does with status 1, but counts as a request to quit, so that the
// program shuts down as on any other quit; every X error after that is
// ignored, since whatever still draws on the window fails. Other X errors go
// to the handler that was there before. WindowLost: whether it happened.
// SettleWindowLoss, once the window has been destroyed and before the video
// subsystem ends (which puts the old handler back): the errors of tearing down
// a lost window are taken while the watch still answers them.

struct SDL_Window;

namespace platform {

void WatchForWindowLoss(SDL_Window* window);
bool WindowLost();
void SettleWindowLoss();

} // namespace platform

#pragma once

// Whether the game has been asked to quit, for work that holds the main
// thread inside one frame and is handed this as its quit check: the
// application's quit request, a closed window noticed at once, or a quit
// signal (only that without an application).
bool GameAskedToQuit();

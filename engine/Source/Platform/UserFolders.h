#pragma once
// Platform layer: the shell's folders.
// Provides: the application-data folder ($XDG_DATA_HOME, else $HOME/.local/share),
// the game's user data folder inside it and its creation, and deletion of a
// folder tree that is refused for anything but a folder inside the user data folder,
// and the symbolic links below "Maps" and "Cache" that make a path read only.

#include <string>

namespace platform {

// The application-data folder without a trailing '/'; "" when neither
// XDG_DATA_HOME nor HOME gives an absolute path.
std::string ApplicationDataFolder();

// The application-data folder; ends the program with a fatal message when
// there is none, so paths are never built on "".
std::string RequiredApplicationDataFolder();

// Application-data folder + "/Blinkvale/" (fatal without one, as above).
std::string UserDataFolder();

// Creates the user data folder (mode 0700) and any missing folder above it: on
// a fresh account even the application-data folder may not exist yet, and
// without it nothing the player changes could be kept. False when it is not
// there afterwards (errno tells why).
bool CreateUserDataFolder();

// True when path lies strictly inside the user data folder (after resolving
// "..", "." and symbolic links of the parts that exist).
bool IsInsideUserDataFolder(const std::string& path);

// True when path lies at or below the user data folder's "Maps" or "Cache"
// and one of its parts from there on (the last included) is a symbolic link.
// Whatever a link there leads to is the player's own arrangement: the game
// reads through it but writes, moves, makes and removes nothing there. The
// first time a link is met, the log says so.
bool IsBehindUserLink(const std::string& path);

// Deletes the folder and everything in it, entry by entry (each a step of
// FileSteps.h; a link is removed itself). Refuses (returns false, deletes
// nothing) an empty path and any path not inside the user data folder.
bool RemoveTreeInsideUserData(const std::string& path);

} // namespace platform

/*
 * Switches the terminal to single-key input for one read, then puts back the settings saved
 * beforehand.
 */
#include "Platform/ConsolePause.h"

#include "Platform/ProcessEnvironment.h"

#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace platform {

void PauseForKeyOnConsole()
{
    if (IsHeadless() || !StdinIsTerminal()) {
        return;
    }
    std::printf("Press any key to continue . . .\n");
    std::fflush(stdout);
    termios saved{};
    const bool raw = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (raw) {
        termios single = saved;
        // Without ICANON the read gets a key before Enter is pressed; without ECHO the key is not
        // shown.
        single.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        single.c_cc[VMIN] = 1;
        single.c_cc[VTIME] = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &single);
    }
    char key = 0;
    (void)read(STDIN_FILENO, &key, 1);
    if (raw) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    }
}

} // namespace platform

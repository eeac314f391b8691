/* A slow disk for the kill harness (tools/kill-saves.sh): loaded into the
 * game with LD_PRELOAD, it waits BLINKVALE_SLOW_DISK_MS milliseconds (40
 * unless given) before every flush, rename and removal, so that a kill at a
 * random moment of a save lands inside it rather than before or after. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <time.h>

static void Pause(void)
{
    const char* text = getenv("BLINKVALE_SLOW_DISK_MS");
    const long ms = text != NULL ? atol(text) : 40;
    struct timespec wait = {ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&wait, NULL);
}

#define SLOWED(result, name, params, args)                                                                           \
    result name params                                                                                               \
    {                                                                                                                \
        static result(*real) params;                                                                                 \
        if (real == NULL) {                                                                                          \
            real = (result(*) params)dlsym(RTLD_NEXT, #name);                                                        \
        }                                                                                                            \
        Pause();                                                                                                     \
        return real args;                                                                                            \
    }

SLOWED(int, fsync, (int fd), (fd))
SLOWED(int, rename, (const char* from, const char* to), (from, to))
SLOWED(int, renameat2, (int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags),
       (fromFolder, from, toFolder, to, flags))
SLOWED(int, unlink, (const char* path), (path))

/*
 * Prepares the process, data folder and application object in that order before SDL_main runs,
 * with SDL kept from renaming main.
 */
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include "Platform/DataFolder.h"
#include "Platform/ProcessEnvironment.h"
#include "Top/GameEntry.h"

int main(int argc, char* argv[])
{
    platform::PrepareProcess();
    platform::EnterDataFolder();
    SDL_SetMainReady();
    CreateApplicationObject();
    return SDL_main(argc, argv);
}

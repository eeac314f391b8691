#pragma once

// The game's entry: where the game meets the engine.

// Creates the one application object and publishes it; main calls it (never
// static initialisation, so tests that link the game get no application).
void CreateApplicationObject();

// Writes the game's settings table into the application's registry.
void ConfigureApplication();

// Stores the arguments, writes the settings table and runs the application.
extern "C" int SDL_main(int argc, char* argv[]);

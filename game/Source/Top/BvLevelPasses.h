#pragma once

#include "Core/BvAppState.h"

#include <cstdint>
#include <functional>

class BvClientEnvironmentManager;

// The level of the editor or the race, drawn in one pass, or in two with the
// shadow map first (3D with shadows): per pass the map, the state's overlay
// (the editor's cursor, or the race's entities), the cubes the pass queued,
// drawn face by face, and in 2D the decorations over everything. In 3D the
// map and the overlay gather their draws, and the pass draws them at its end
// where its target changed.
class BvLevelPasses {
public:
    // The environment's two map-redraw flags as they were before the passes.
    struct RedrawFlags {
        bool mapChanged = false;
        bool pickPass = false;
    };

    // shadows: the option, already off in the level editor. The overlay is
    // drawn in every pass of a race without shadows, otherwise only in frames
    // that redraw no cached map picture.
    static RedrawFlags Draw(BvClientEnvironmentManager& environment, BvAppState appState, bool threeD, bool shadows,
                            const std::function<void()>& drawOverlay);

private:
    static void BeginPass(BvClientEnvironmentManager& environment, bool shadowPass, bool shadows);
    static void DrawQueue(BvClientEnvironmentManager& environment);
};

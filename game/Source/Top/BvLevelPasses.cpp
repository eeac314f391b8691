/*
 * Runs the level's one or two passes over the environment, which holds the pass state and the
 * render queue. Each 3D pass sets up its program, lets the map and overlay queue their cubes, then
 * draws the queue; 2D ends with the decorations instead.
 */
#include "Top/BvLevelPasses.h"

#include "Core/BvAppState.h"
#include "Environment/BvClientEnvironmentManager.h"
#include "Top/BvCoordinator.h"

BvLevelPasses::RedrawFlags BvLevelPasses::Draw(BvClientEnvironmentManager& environment, BvAppState appState,
                                               bool threeD, bool shadows, const std::function<void()>& drawOverlay)
{
    const RedrawFlags flags{environment.MapChanged(), environment.PickPass()};
    const int32_t passes = threeD && shadows ? 2 : 1;
    // A race with shadows whose map changed skips the overlay in both passes; without shadows it
    // would draw it.
    const bool overlay = (appState == BvAppStateRace && !shadows) || (!flags.mapChanged && !flags.pickPass);
    for (int32_t pass = 0; pass < passes; ++pass) {
        // The shadow pass comes first because the second pass binds its map. Shadows without 3D
        // still give one ordinary pass.
        const bool shadowPass = pass == 0 && passes == 2;
        environment.SetShadowPass(shadowPass);
        if (threeD) {
            BeginPass(environment, shadowPass, shadows);
        }
        environment.RenderMap();
        if (overlay && drawOverlay) {
            drawOverlay();
        }
        if (threeD) {
            DrawQueue(environment);
        } else {
            environment.DrawDecorations2D();
        }
    }
    environment.SetShadowPass(false);
    return flags;
}

void BvLevelPasses::BeginPass(BvClientEnvironmentManager& environment, bool shadowPass, bool shadows)
{
    // Cubes left from the pass before would otherwise be drawn again.
    environment.ClearRenderQueue();
    environment.Begin3DPass();
    environment.SetCullFace();
    if (shadowPass) {
        environment.UseShadowProgram();
        return;
    }
    environment.UseBlockProgram();
    environment.SetBlockShaderUniforms();
    if (shadows) {
        environment.BindShadowMap();
    }
}

// What the pass gathered: the level's unmoving cubes in a few calls, then of
// the queued cubes face 0 of every cube first, then face 1, and so on.
void BvLevelPasses::DrawQueue(BvClientEnvironmentManager& environment)
{
    environment.DrawPass();
}

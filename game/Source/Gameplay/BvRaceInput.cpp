/*
 * Reads one frame's steering from controls, which must not be null.
 */
#include "Gameplay/BvRaceInput.h"

#include "Core/BvInputActions.h"

BvControls BvRaceInput::Controls() const
{
    return {.jump = controls->Jump(), .left = controls->LeftHeld(), .right = controls->RightHeld()};
}

/*
 * Reads the frame time through the locator, which halts without a published coordinator.
 */
#include "Core/GameFrameTime.h"

#include "Core/BvGameLinks.h"
#include "Core/KaAppCommander.h"

float GameFrameTime()
{
    return KaAppCommander::Game()->FrameTime();
}

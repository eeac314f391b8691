#include "Core/GameFrameTime.h"

#include "Core/BvGameLinks.h"
#include "Core/KaApp.h"
#include "Core/KaAppCommander.h"

float GameFrameTime()
{
    const KaApp* app = KaAppCommander::Game()->App();
    return app != nullptr ? app->FrameTime() : 0.0f;
}

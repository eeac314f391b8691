#include "Core/BvMenuDevices.h"

#include "Core/BvGameLinks.h"
#include "Core/KaApp.h"
#include "Core/KaAppCommander.h"
#include "Screen/KeScreen.h"

BvMenuDevices BvMenuDevices::Application()
{
    const KaApp* app = KaAppCommander::Game()->App();
    if (app == nullptr) {
        return {};
    }
    return {app->Screen(), app->Input(), app->AudioManager(), app->Screen()};
}

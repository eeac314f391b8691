#include "Environment/CoreEnvironmentManager/BvGameStoreLinks.h"

#include "Audio/KeAudioManager.h"
#include "Core/BvGameLinks.h"
#include "Core/BvPopup.h"
#include "Core/KaApp.h"
#include "Core/KaAppCommander.h"

#include <cstdio>

void BvGameStoreLinks::ShowNotice(const std::string& message, const std::string& title)
{
    if (BvPopup* popup = ThePopup()) {
        popup->Show(BvPopup::Notice, false, 0, "", message, title);
    } else {
        std::printf("%s: %s\n", title.c_str(), message.c_str());
    }
}

void BvGameStoreLinks::PlaySound(const std::string& name, float volume)
{
    const KaApp* app = KaAppCommander::Game()->App();
    if (KeAudioManager* audio = app ? app->AudioManager() : nullptr) {
        audio->PlaySingle(name, {.volume = volume});
    }
}

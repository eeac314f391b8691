/*
 * Forwards the map store's notices and sounds to a popup and an audio manager it does not own,
 * testing each pointer at every call, so either may be absent.
 */
#include "Environment/CoreEnvironmentManager/BvGameStoreLinks.h"

#include "Audio/KeAudioManager.h"
#include "Core/BvPopup.h"

#include <cstdio>

void BvGameStoreLinks::ShowNotice(const std::string& message, const std::string& title)
{
    if (m_popup != nullptr) {
        m_popup->Show(BvPopup::Notice, false, 0, "", message, title);
    } else {
        std::printf("%s: %s\n", title.c_str(), message.c_str());
    }
}

void BvGameStoreLinks::PlaySound(const std::string& name, float volume)
{
    if (m_audio != nullptr) {
        m_audio->PlaySingle(name, {.volume = volume});
    }
}

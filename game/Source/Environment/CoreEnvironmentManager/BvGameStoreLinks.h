#pragma once

#include "Environment/CoreEnvironmentManager/BvStoreLinks.h"

class BvPopup;
class KeAudioManager;

// The running game's answer to the map store's calls: a notice goes to the
// game's popup (printed while there is none, as in a tool), a sound plays
// through the application's audio manager (none plays nothing). Every store
// starts with one on neither; the top hands its environment one on the
// current front end's popup whenever that changes.
class BvGameStoreLinks : public BvStoreLinks {
public:
    BvGameStoreLinks() = default;
    BvGameStoreLinks(BvPopup* popup, KeAudioManager* audio) : m_popup(popup), m_audio(audio) {}

    void ShowNotice(const std::string& message, const std::string& title) override;
    void PlaySound(const std::string& name, float volume) override;

private:
    // The front end's and the application's; not owned.
    BvPopup* m_popup = nullptr;
    KeAudioManager* m_audio = nullptr;
};

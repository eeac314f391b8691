#pragma once

#include "Gameplay/BvResultsLinks.h"

#include <cstdint>
#include <vector>

namespace racetest {

// The results screens' front end, recorded: the screens asked for, the
// online menu's views, the browser's mouse resets and level steps.
class RecordingLinks : public BvResultsLinks {
public:
    struct Log {
        std::vector<int32_t> screens;
        std::vector<int32_t> onlineViews;
        int32_t mouseResets = 0;
        int32_t nextLevels = 0;
        bool sharedMode = false;
    };

    explicit RecordingLinks(Log& log) : BvResultsLinks(nullptr), m_log(log) {}

    void SetScreen(int32_t screen) override { m_log.screens.push_back(screen); }
    void ResetBrowserMouse() override { ++m_log.mouseResets; }
    void NextLevel() override { ++m_log.nextLevels; }
    bool IsSharedMode() const override { return m_log.sharedMode; }
    void SetOnlineView(int32_t view) override { m_log.onlineViews.push_back(view); }

private:
    Log& m_log;
};

} // namespace racetest

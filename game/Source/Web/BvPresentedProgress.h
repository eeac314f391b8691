#pragma once

#include "Web/BvDownloadProgress.h"
#include "Web/UrlDownload.h"

#include <utility>

// The running game's answer to the download's progress: the bar drawn over
// the hold screen on the application's back buffer and presented; nothing
// without a screen.
class BvPresentedProgress : public BvDownloadProgress {
public:
    // holdScreen: what the hold shows under its bar (none: the last frame).
    explicit BvPresentedProgress(BvHoldScreen holdScreen) : m_holdScreen(std::move(holdScreen)) {}

    void AfterLevel(int32_t index, int32_t count, float share) override;
    void WhileHeld(float share) override;

private:
    BvHoldScreen m_holdScreen;
};

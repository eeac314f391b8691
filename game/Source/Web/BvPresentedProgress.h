#pragma once

#include "Web/BvDownloadProgress.h"
#include "Web/BvHoldView.h"

#include <utility>

// The running game's answer to the download's progress: the hold's bar drawn
// over the hold screen on the hold's screen and presented; nothing without a
// screen.
class BvPresentedProgress : public BvDownloadProgress {
public:
    // hold: where the bar is shown, over what (none: nothing is shown).
    explicit BvPresentedProgress(BvHoldView hold) : m_hold(std::move(hold)) {}

    void AfterLevel(int32_t index, int32_t count, float share) override;
    void WhileHeld(float share) override;

private:
    BvHoldView m_hold;
};

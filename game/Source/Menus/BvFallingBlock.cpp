/*
 * Draws a background block at its position cut to whole pixels and moves it by speed times elapsed
 * seconds, so 0.01 seconds is 2 pixels, or 10 when fast.
 */
#include "Menus/BvFallingBlock.h"

#include "Core/BvGameLinks.h"
#include "Core/KaAppCommander.h"
#include "Environment/BvMapSprites.h"
#include "Environment/OvEnvironmentManager.h"
#include "Screen/Surface/KeImage.h"

void BvFallingBlock::Draw(KeSurface& target) const
{
    const std::vector<BvBlockSprite*>& blocks = KaAppCommander::Game()->Environment()->Sprites().Blocks();
    // Type -1 gives entry 0; anything lower wraps to a huge unsigned value and fails the range
    // check.
    const auto code = static_cast<size_t>(m_type + 1);
    if (code >= blocks.size() || blocks[code] == nullptr) {
        return;
    }
    if (const KeImage* picture = BvMapSprites::Picture(*blocks[code], m_size)) {
        target.BlitClipped(*picture, static_cast<int32_t>(m_x), static_cast<int32_t>(m_y));
    }
}

void BvFallingBlock::Fall(KeSurface& target, bool fast, float seconds)
{
    Draw(target);
    m_y += seconds * (fast ? 1000.0f : 200.0f);
}

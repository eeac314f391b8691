/*
 * Hands the share from either progress call to PresentHold, ignoring level numbers.
 */
#include "Web/BvPresentedProgress.h"

void BvPresentedProgress::AfterLevel(int32_t /*index*/, int32_t /*count*/, float share)
{
    PresentHold(m_hold, share);
}

void BvPresentedProgress::WhileHeld(float share)
{
    PresentHold(m_hold, share);
}

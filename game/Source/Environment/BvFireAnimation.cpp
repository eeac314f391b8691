/*
 * Paces the fire tiles' flames and paints them at random; IsDue measures from the time Stepped
 * records, so Stepped must follow each step made.
 */
#include "Environment/BvFireAnimation.h"

#include "App/KeAssert.h"
#include "App/KeRandom.h"
#include "Screen/KeColours.h"
#include "Screen/Surface/KeSurface.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int64_t kMinimumGapMs = 6;
constexpr uint32_t kFlameRed = kRed;
constexpr uint32_t kFlameOrange = 0xFFAA00;

int32_t Ceil(float value)
{
    return static_cast<int32_t>(std::ceil(value));
}
} // namespace

bool BvFireAnimation::IsDue(int64_t now, bool force, bool frozen) const
{
    if (force) {
        return true;
    }
    const int64_t gap = now - m_lastUpdate;
    return gap > kMinimumGapMs && !frozen;
}

void BvFireAnimation::Stepped(int64_t now, bool force)
{
    m_lastUpdate = now;
    // A forced step restarts the gap but keeps the frame, so the next unforced step paints the
    // same one.
    if (!force) {
        m_frame = (m_frame + 1) % FrameCount;
    }
}

void BvFireAnimation::SetFrame(int32_t frame)
{
    KE_ASSERT(frame >= 0 && frame < FrameCount);
    m_frame = frame;
}

void BvFireAnimation::PaintFlames(KeSurface& picture, int32_t size)
{
    picture.Fill(KeSurface::KeyColor);
    const auto side = static_cast<float>(size);
    float t = 0.0f;
    while (t < 1.0f) {
        const float a = 1.0f - std::fabs(0.5f - t);
        const float w = static_cast<float>(KeRand() % 3) * 0.1f;
        // a runs from 0.5 at the left edge to 1 in the middle, so tallest is 4 to 9, never a zero
        // divisor, and h spans 0.1 to 0.4 at the edge, 0.2 to 1 in the middle.
        const auto tallest = static_cast<int32_t>(a * 9.0f);
        float h = static_cast<float>(KeRand() % tallest) * 0.1f + a * 0.2f;
        h = std::min(h, 1.0f);
        const int32_t x = Ceil(side * t);
        const int32_t width = Ceil(side * w);
        picture.Rect(x, Ceil(side * (1.0f - h)), width, Ceil(side * h), kFlameRed, true, false, 1.0f);
        picture.Rect(x, Ceil(side * (1.0f - 0.4f * h)), width, Ceil(side * h * 0.5f), kFlameOrange, true, false, 1.0f);
        // w is 0, 0.1 or 0.2; on 0 the loop repeats at the same t.
        t += w;
    }
}

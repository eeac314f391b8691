#include "Gameplay/Entities/OvEnemy.h"

#include "App/KeRandom.h"
#include "Gameplay/BvCoreGameplayManager.h"
#include "Gameplay/Entities/OvPlayer.h"

#include <algorithm>

namespace {
constexpr size_t kTouchedRoom = 8;

// Whole pixels, as the cows' boxes are compared.
float Whole(float value)
{
    return static_cast<float>(static_cast<int32_t>(value));
}
} // namespace

// The size given is replaced by the block size, as every cow step does.
OvEnemy::OvEnemy(BvCoreGameplayManager& race, OvEnvironmentManager& map, float x, float y, float runSpeed,
                 float /*width*/, float /*height*/)
    : OvEntity(race, map, true, x, y, runSpeed), m_direction(KeRand() % 2)
{
    // Room for as many cows as can stand around one without overlapping, so
    // that no step has to grow the lists.
    m_touched.reserve(kTouchedRoom);
    m_touchedNow.reserve(kTouchedRoom);
}

void OvEnemy::Kill()
{
    m_alive = false;
}

void OvEnemy::Reset()
{
    m_width = BlockSize();
    m_height = BlockSize();
    m_blockedHorizontally = true;
    m_blockedVertically = true;
    m_direction = KeRand() % 2;
}

void OvEnemy::Update(float frameTime)
{
    const BvCoreGameplayManager& race = Race();
    const OvPlayer* player = race.LivePlayer();
    if (race.IsPaused() || player == nullptr || !player->IsAlive()) {
        return;
    }
    m_stepX = 0.0f;
    m_stepY = 0.0f;
    float newX = m_x;
    const float distance = RunDistance(frameTime);
    if (race.RaceRunning()) {
        if (m_blockedHorizontally) {
            m_direction = 1 - m_direction;
        }
        newX = m_direction == Left ? m_x - distance : m_x + distance;
    }
    const float stepY = ApplyGravity(frameTime);
    m_width = BlockSize();
    m_height = BlockSize();
    const float oldX = m_x;
    const float oldY = m_y;
    MoveAndCollide(newX, m_y + stepY, stepY, false);
    MeetOtherCows(oldX, oldY);
}

// A contact undoes the whole step and turns the cow back at its next one; it
// moos only at a contact that is new and only when it could still move at all.
void OvEnemy::MeetOtherCows(float oldX, float oldY)
{
    m_touchedNow.clear();
    for (OvEnemy* other : Race().Enemies()) {
        if (other == this || !Overlaps(other->X(), other->Y(), Whole(other->Width()), Whole(other->Height()), false,
                                       nullptr, nullptr, nullptr)) {
            continue;
        }
        const bool seen = std::find(m_touched.begin(), m_touched.end(), other) != m_touched.end();
        m_touchedNow.push_back(other);
        m_blockedHorizontally = true;
        m_x = oldX;
        m_y = oldY;
        if (!seen && CanMoveAtAll()) {
            PlaySound("Cow");
        }
    }
    m_touched.swap(m_touchedNow);
}

bool OvEnemy::CanMoveAtAll() const
{
    return CanMoveBy(-1.0f, 0.0f) || CanMoveBy(1.0f, 0.0f) || CanMoveBy(0.0f, 1.0f);
}

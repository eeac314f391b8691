#pragma once

#include "Gameplay/Entities/OvEntity.h"

#include <cstdint>
#include <vector>

// A cow: walks left or right, falls, turns back whenever its move is stopped,
// undoes its step when it runs into another cow and moos at a new contact.
// It kills the user's player on touch, which the player's step tests.
class OvEnemy : public OvEntity {
public:
    static constexpr int32_t Left = 0;
    static constexpr int32_t Right = 1;

    OvEnemy(BvCoreGameplayManager& race, OvEnvironmentManager& map, float x, float y, float runSpeed, float width,
            float height);

    void Kill() override;
    // One step over the frame's time (seconds); frozen while the race is
    // paused or the user's player is dead.
    void Update(float frameTime);
    void Reset();

    int32_t Direction() const { return m_direction; }
    void SetDirection(int32_t direction) { m_direction = direction; }
    // The cows this one overlapped in its last step, in the order met.
    const std::vector<OvEnemy*>& Touched() const { return m_touched; }

private:
    void MeetOtherCows(float oldX, float oldY);
    bool CanMoveAtAll() const;

    int32_t m_direction;
    std::vector<OvEnemy*> m_touched;
    // The list being built in a step, kept to reuse its memory.
    std::vector<OvEnemy*> m_touchedNow;
};

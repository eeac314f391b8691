#pragma once

#include "Gameplay/Entities/OvEntity.h"

#include <cstdint>

// A player actor: the user's character (live), the ghost and the second
// player (not live). Its three inputs are set before each step by the input
// recorder or by the recorded events.
class OvPlayer : public OvEntity {
public:
    OvPlayer(bool live, float x, float y, float runSpeed);

    // Stops the race (the exit prompt), then the player is dead.
    void Kill() override;
    // One step: the inputs once the race runs, gravity and collision always.
    void Update();
    void ClearInputs();
    // Size, jump speed, alive, inputs and blocked flags as created; the run speed stays.
    void Reset();
    void Step();

    int32_t Skin() const { return m_skin; }
    void SetSkin(int32_t skin) { m_skin = skin; }
    bool JumpInput() const { return m_jump; }
    bool LeftInput() const { return m_left; }
    bool RightInput() const { return m_right; }
    void SetInputs(bool jump, bool left, bool right);
    bool AnyInput() const { return m_jump || m_left || m_right; }

private:
    int32_t m_skin = 0;
    bool m_jump = false;
    bool m_left = false;
    bool m_right = false;
};

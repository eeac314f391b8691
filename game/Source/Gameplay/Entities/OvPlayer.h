#pragma once

#include "Gameplay/BvControls.h"
#include "Gameplay/Entities/OvEntity.h"

#include <cstdint>

// A player actor: the user's character (live), the ghost and the second
// player (not live). Its three inputs are set before each step by the input
// recorder or by the recorded events.
class OvPlayer : public OvEntity {
public:
    OvPlayer(BvCoreGameplayManager& race, OvEnvironmentManager& map, bool live, float x, float y, float runSpeed);

    // Stops the race (the exit prompt), then the player is dead.
    void Kill() override;
    // One step over the frame's time (seconds): the inputs once the race
    // runs, gravity and collision always.
    void Update(float frameTime);
    void ClearInputs();
    // Size, jump speed, alive, inputs and blocked flags as created; the run speed stays.
    void Reset();
    void Step(float frameTime);

    int32_t Skin() const { return m_skin; }
    void SetSkin(int32_t skin) { m_skin = skin; }
    const BvControls& Inputs() const { return m_inputs; }
    void SetInputs(const BvControls& inputs) { m_inputs = inputs; }
    bool AnyInput() const { return m_inputs.Any(); }

private:
    int32_t m_skin = 0;
    BvControls m_inputs;
};

/*
 * Turns a player's three inputs into one frame of movement. Step runs Update and then clears the
 * inputs, so whoever drives the actor must set them again before each step. A paused race leaves
 * the actor untouched, while a dead one only has its last step zeroed.
 */
#include "Gameplay/Entities/OvPlayer.h"

#include "Gameplay/BvCoreGameplayManager.h"

OvPlayer::OvPlayer(BvCoreGameplayManager& race, OvEnvironmentManager& map, bool live, float x, float y, float runSpeed)
    : OvEntity(race, map, live, x, y, runSpeed)
{
}

void OvPlayer::Kill()
{
    Race().StopRace();
    m_alive = false;
}

void OvPlayer::Update(float frameTime)
{
    if (Race().IsPaused()) {
        return;
    }
    m_stepX = 0.0f;
    m_stepY = 0.0f;
    if (!m_alive) {
        return;
    }
    float newX = m_x;
    if (Race().RaceRunning()) {
        // A jump needs zero vertical speed, so it can't start in mid-flight. It comes before
        // ApplyGravity so that its speed counts in this frame's step.
        if (m_inputs.jump && !m_jumping && m_verticalSpeed == 0.0f) {
            Jump();
        }
        const float distance = RunDistance(frameTime);
        if (m_inputs.left) {
            newX -= distance;
        }
        if (m_inputs.right) {
            newX += distance;
        }
    }
    const float stepY = ApplyGravity(frameTime);
    MoveAndCollide(newX, m_y + stepY, stepY, true);
}

void OvPlayer::ClearInputs()
{
    SetInputs({});
}

void OvPlayer::Reset()
{
    m_width = BlockSize();
    m_height = BlockSize();
    m_jumpSpeed = 534.0f;
    m_alive = true;
    ClearInputs();
    m_blockedHorizontally = true;
    m_blockedVertically = true;
}

void OvPlayer::Step(float frameTime)
{
    Update(frameTime);
    ClearInputs();
}

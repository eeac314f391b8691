#pragma once

#include "Environment/CoreEnvironmentManager/BvTileCode.h"
#include "Environment/CoreEnvironmentManager/BvTileGrid.h"

#include <cstdint>
#include <optional>

class BvCoreGameplayManager;
class OvEnvironmentManager;

// Every moving thing of a race: position, size, speeds and contact flags, with
// gravity, the jump, the move-and-collide step against the level's grid, the
// pickups, the fire test and the finish test. A live actor changes the world
// (takes pickups, plays sounds, burns, is held by red gates until they open);
// a non-live one (the ghost, the second player) only replays. The manager
// that makes and steps an actor hands it the map store it moves in, and each
// step the frame's time.
class OvEntity {
public:
    OvEntity(const OvEntity&) = delete;
    OvEntity& operator=(const OvEntity&) = delete;
    virtual ~OvEntity() = default;

    virtual void Kill() = 0;

    // jumping := true, the vertical speed up by the jump speed (halved off block size 64).
    void Jump();
    // Updates the vertical speed over the frame's time (seconds) and returns
    // this frame's vertical step, kept below a block.
    float ApplyGravity(float frameTime);
    // Moves towards (newX, newY) with collision; stepY produced newY. takesTiles:
    // cow contact, pickups, fire and the finish (players, not cows).
    void MoveAndCollide(float newX, float newY, float stepY, bool takesTiles);
    // Box overlap with another rectangle, optionally refined by its pixels
    // (rows of otherWidth pixels): any pixel other than the key counts.
    bool Overlaps(float otherX, float otherY, float otherWidth, float otherHeight, bool pixelTest,
                  const uint32_t* pixels, bool* overlapX, bool* overlapY) const;
    // The actor at (x, y) reaches into the cell shrunk by the finish margin on every side.
    bool TouchesTile(float x, float y, float column, float row) const;
    // The same test with margin 0.
    bool OverlapsTile(float x, float y, float column, float row) const;
    bool OverlapsEntity(const OvEntity& other, bool* overlapX, bool* overlapY) const;
    // Whether the actor could move by (dx, dy): inside the level, clear of
    // blocking cells and of every other cow.
    bool CanMoveBy(float dx, float dy) const;
    static uint64_t GetTimeMs();

    float X() const { return m_x; }
    float Y() const { return m_y; }
    void SetPosition(float x, float y);
    float Width() const { return m_width; }
    float Height() const { return m_height; }
    void SetSize(float width, float height);
    float VerticalSpeed() const { return m_verticalSpeed; }
    void SetVerticalSpeed(float speed) { m_verticalSpeed = speed; }
    float RunSpeed() const { return m_runSpeed; }
    float JumpSpeed() const { return m_jumpSpeed; }
    bool IsAlive() const { return m_alive; }
    void SetAlive(bool alive) { m_alive = alive; }
    bool IsJumping() const { return m_jumping; }
    bool IsFalling() const { return m_falling; }
    bool BlockedVertically() const { return m_blockedVertically; }
    bool BlockedHorizontally() const { return m_blockedHorizontally; }
    bool IsFinished() const { return m_finished; }
    BvTileCode StandingTile() const { return m_standingTile; }
    bool IsLive() const { return m_live; }

protected:
    // race: the gameplay manager that makes and steps the actor; map: the map
    // store it moves in. Both outlive it.
    OvEntity(BvCoreGameplayManager& race, OvEnvironmentManager& map, bool live, float x, float y, float runSpeed);

    // The gameplay manager that steps the actor, and the map store it moves in.
    BvCoreGameplayManager& Race() const { return m_race; }
    OvEnvironmentManager& Map() const { return m_map; }
    float BlockSize() const;
    // The horizontal distance of the frame's time at the run speed (halved at
    // block size 32), kept below a block like the vertical step, so that no
    // frame carries an actor through a one-cell wall.
    float RunDistance(float frameTime) const;
    // Live actors only, at the actor's place on the screen.
    void PlaySound(const char* name) const;
    // The cells as this actor sees them: a live actor the level as it stands,
    // the others the level as the countdown found it (once it has).
    class CellView {
    public:
        CellView(const OvEnvironmentManager& map, const BvTileGrid* level, bool live)
            : m_map(map), m_level(level), m_live(live)
        {
        }
        BvTileCode Get(int32_t column, int32_t row) const;
        bool IsPassable(int32_t column, int32_t row) const;

    private:
        const OvEnvironmentManager& m_map;
        const BvTileGrid* m_level;
        bool m_live;
    };
    CellView Cells() const;
    // Whether the box at (x, y) strictly overlaps the cell.
    bool BoxOverlapsCell(float x, float y, int32_t column, int32_t row) const;

    float m_x;
    float m_y;
    float m_width = 0.0f;
    float m_height = 0.0f;
    float m_gravity = 0.0f;
    float m_verticalSpeed = 0.0f;
    float m_runSpeed;
    bool m_alive = true;
    bool m_jumping = false;
    bool m_falling = false;
    bool m_blockedVertically = true;
    bool m_blockedHorizontally = true;
    float m_stepX = 0.0f;
    float m_stepY = 0.0f;
    float m_jumpSpeed = 534.0f;
    bool m_finished = false;
    BvTileCode m_standingTile = 0;
    bool m_live;

private:
    struct CellSpan {
        int32_t first;
        int32_t last;
    };
    CellSpan Span(float from, float to, int32_t n) const;
    struct ScanResult {
        bool hitX = false;
        bool hitY = false;
        bool ceiling = false;
        // Where a stopped horizontal move ends: the current x snapped to the
        // nearest column boundary, or the side of a block met at its corner.
        float stopX = 0.0f;
    };
    bool ReachesInto(float x, float y, float column, float row, float margin) const;
    void KillUserPlayer() const;
    void TouchCows();
    ScanResult ScanBlockingCells(float newX, float newY, float stepY) const;
    bool CeilingAbove(float newY, float stepY) const;
    void StopAtCorner(float newX, float newY, ScanResult& scan) const;
    std::optional<float> NearestSideMet(float newX, float newY) const;
    void SettleHorizontally(const ScanResult& scan, float newX);
    void SettleVertically(bool hitY, float newY, bool ceiling);
    void FindStandingTile(bool ceiling);
    void ApplyTileEffects();
    // Returns true when the cell is the Finish and the actor reached it.
    bool ApplyTileEffect(int32_t column, int32_t row, BvTileCode code);
    bool Burns(int32_t column, int32_t row) const;
    void TakeCell(int32_t column, int32_t row, const char* sound);

    // The actor's gameplay manager's; not owned.
    BvCoreGameplayManager& m_race;
    OvEnvironmentManager& m_map;
};

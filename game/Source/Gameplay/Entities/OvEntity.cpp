#include "Gameplay/Entities/OvEntity.h"

#include "App/KeAssert.h"
#include "App/KeUtilities.h"
#include "Core/BvScreenSize.h"
#include "Environment/BvBlockSprite.h"
#include "Environment/BvMapSprites.h"
#include "Environment/CoreEnvironmentManager/BvBlockSize.h"
#include "Environment/OvEnvironmentManager.h"
#include "Gameplay/BvCoreGameplayManager.h"
#include "Gameplay/Entities/OvEnemy.h"
#include "Gameplay/Entities/OvPlayer.h"
#include "Screen/Surface/KeImage.h"
#include "Screen/Surface/KeSurface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
constexpr float kStepMargin = 0.001f;

// Keeps a step below a whole block either way, so that no frame can carry an
// actor past a one-cell wall or floor.
float LimitStep(float step, float blockSize)
{
    if (step <= -blockSize) {
        return -blockSize + kStepMargin;
    }
    if (step >= blockSize) {
        return blockSize - kStepMargin;
    }
    return step;
}

int32_t Truncate(float value)
{
    return static_cast<int32_t>(value);
}

// The current coordinate snapped to the nearest cell boundary.
float Snap(float value, float blockSize)
{
    return static_cast<float>(Truncate(value / blockSize + 0.5f)) * blockSize;
}

// Whether a box at that coordinate lies within the play area on that axis.
bool WithinWidth(float x, float blockSize)
{
    return x >= 0.0f && x < static_cast<float>(ScreenWidth) - blockSize;
}

bool WithinHeight(float y, float blockSize)
{
    return y >= 0.0f && y < static_cast<float>(ScreenHeight) - blockSize;
}

float FinishMargin(int32_t blockSize)
{
    if (blockSize == kSmallBlockSize) {
        return 10.0f;
    }
    return blockSize == kThumbnailBlockSize ? 5.0f : 20.0f;
}
} // namespace

OvEntity::OvEntity(BvCoreGameplayManager& race, OvEnvironmentManager& map, bool live, float x, float y, float runSpeed)
    : m_x(x), m_y(y), m_runSpeed(runSpeed), m_live(live), m_race(race), m_map(map)
{
    m_width = BlockSize();
    m_height = BlockSize();
}

// An actor that only replays sees the level as the countdown found it, so
// that it meets every pickup the run it replays met.
OvEntity::CellView OvEntity::Cells() const
{
    return {Map(), m_live ? nullptr : Race().LevelAtCountdown(), m_live};
}

BvTileCode OvEntity::CellView::Get(int32_t column, int32_t row) const
{
    return m_level != nullptr ? m_level->Get(column, row) : m_map.GetCell(column, row);
}

bool OvEntity::CellView::IsPassable(int32_t column, int32_t row) const
{
    if (m_level == nullptr) {
        return m_map.IsPassable(column, row, m_live);
    }
    const int32_t n = m_map.GridSize();
    if (column < 0 || row < 0 || column >= n || row >= n) {
        return false;
    }
    const BvTileCode code = m_level->Get(column, row);
    return !BvTile::IsSolid(code) && (code != BvTile::RedGate || m_map.GatesFlag());
}

float OvEntity::BlockSize() const
{
    return static_cast<float>(m_map.BlockSize());
}

float OvEntity::RunDistance(float frameTime) const
{
    const float speed = m_map.BlockSize() == kSmallBlockSize ? m_runSpeed * 0.5f : m_runSpeed;
    return LimitStep(frameTime * speed, BlockSize());
}

void OvEntity::SetPosition(float x, float y)
{
    m_x = x;
    m_y = y;
}

void OvEntity::SetSize(float width, float height)
{
    m_width = width;
    m_height = height;
}

void OvEntity::PlaySound(const char* name) const
{
    if (m_live) {
        Race().PlayActorSound(name, m_x, m_y);
    }
}

uint64_t OvEntity::GetTimeMs()
{
    return GetMilliseconds();
}

// ---- Gravity and the jump

float OvEntity::ApplyGravity(float frameTime)
{
    const float blockSize = BlockSize();
    m_gravity = m_map.BlockSize() == kBigBlockSize ? 1500.0f : 750.0f;
    m_verticalSpeed += m_gravity * frameTime;
    return LimitStep(m_verticalSpeed * frameTime, blockSize);
}

void OvEntity::Jump()
{
    m_jumping = true;
    m_verticalSpeed = Map().BlockSize() == kBigBlockSize ? -m_jumpSpeed : -m_jumpSpeed * 0.5f;
    PlaySound("Jump");
}

// ---- Move and collide

void OvEntity::MoveAndCollide(float newX, float newY, float stepY, bool takesTiles)
{
    const bool movingDown = newY > m_y;
    if (takesTiles && m_live) {
        TouchCows();
    }
    ScanResult scan = ScanBlockingCells(newX, newY, stepY);
    StopAtCorner(newX, newY, scan);
    SettleHorizontally(scan, newX);
    SettleVertically(scan.hitY, newY, scan.ceiling);
    FindStandingTile(scan.ceiling);
    m_falling = movingDown && !m_blockedVertically;
    if (takesTiles) {
        ApplyTileEffects();
    }
}

// Tested at the position before the move; the step goes on after a death.
void OvEntity::TouchCows()
{
    for (const OvEnemy* cow : Race().Enemies()) {
        if (!Overlaps(cow->X(), cow->Y(), static_cast<float>(Truncate(cow->Width())),
                      static_cast<float>(Truncate(cow->Height())), false, nullptr, nullptr, nullptr)) {
            continue;
        }
        PlaySound("CowHitPlayer");
        PlaySound("EnemyHit");
        KillUserPlayer();
    }
}

// A cow or fire ends the race of the user's player, whichever actor met it.
void OvEntity::KillUserPlayer() const
{
    m_race.StopRace();
    if (OvPlayer* player = m_race.LivePlayer()) {
        player->SetAlive(false);
    }
}

// Columns from left to right, rows from top to bottom; the cells that neither
// box can overlap would change nothing and are passed over.
OvEntity::ScanResult OvEntity::ScanBlockingCells(float newX, float newY, float stepY) const
{
    const CellView cells = Cells();
    const int32_t n = Map().GridSize();
    ScanResult scan;
    scan.ceiling = newY < 0.0f;
    scan.stopX = Snap(m_x, BlockSize());
    const CellSpan columns = Span(std::min(m_x, newX), std::max(m_x, newX), n);
    const CellSpan rows = Span(std::min(m_y, newY), std::max(m_y, newY), n);
    for (int32_t column = columns.first; column <= columns.last; ++column) {
        for (int32_t row = rows.first; row <= rows.last; ++row) {
            if (cells.IsPassable(column, row)) {
                continue;
            }
            if (BoxOverlapsCell(newX, m_y, column, row)) {
                scan.hitX = true;
                break;
            }
            if (BoxOverlapsCell(m_x, newY, column, row)) {
                scan.hitY = true;
                if (CeilingAbove(newY, stepY)) {
                    scan.ceiling = true;
                }
                break;
            }
        }
        if (scan.hitX && scan.hitY) {
            break;
        }
    }
    return scan;
}

// A vertical stop is a ceiling when moving up, or when the actor is more than
// half way into a row whose cells below or beside it hold a tile.
bool OvEntity::CeilingAbove(float newY, float stepY) const
{
    if (stepY < 0.0f) {
        return true;
    }
    const OvEnvironmentManager& map = Map();
    const CellView cells = Cells();
    const int32_t blockSize = map.BlockSize();
    const int32_t last = map.GridSize() - 1;
    const int32_t offset = Truncate(newY + 0.5f) % blockSize;
    if (static_cast<float>(offset) <= static_cast<float>(blockSize) * 0.5f) {
        return false;
    }
    const auto size = static_cast<float>(blockSize);
    int32_t c0 = Truncate(m_x / size + 0.5f);
    int32_t c1 = Truncate(m_x + 0.5f) % blockSize > 0 ? c0 + 1 : c0;
    int32_t row = Truncate(newY / size + 0.5f);
    c0 = std::clamp(c0, 0, last);
    c1 = std::clamp(c1, 0, last);
    row = std::clamp(row, 0, last);
    return cells.Get(c0, row) > 1 || cells.Get(c1, row) > 1;
}

// Each axis alone was free, yet the box would end in the corner of a block,
// as a long frame's step can carry it deep in: the horizontal move stops at
// the block's side, where the next step would otherwise push it back, and the
// vertical move goes on. With steps below a block that side lies between the
// two positions, so no other block stands in the way of the stop.
void OvEntity::StopAtCorner(float newX, float newY, ScanResult& scan) const
{
    const float blockSize = BlockSize();
    if (scan.hitX || scan.hitY || !WithinWidth(newX, blockSize) || !WithinHeight(newY, blockSize)) {
        return;
    }
    if (const std::optional<float> side = NearestSideMet(newX, newY)) {
        scan.hitX = true;
        scan.stopX = *side;
    }
}

// Of the blocking cells the box would end in, the side facing the actor that
// lies nearest to it: where the box stands beside the first of them.
std::optional<float> OvEntity::NearestSideMet(float newX, float newY) const
{
    const CellView cells = Cells();
    const float blockSize = BlockSize();
    const int32_t n = Map().GridSize();
    const CellSpan columns = Span(newX, newX, n);
    const CellSpan rows = Span(newY, newY, n);
    std::optional<float> nearest;
    for (int32_t column = columns.first; column <= columns.last; ++column) {
        for (int32_t row = rows.first; row <= rows.last; ++row) {
            if (cells.IsPassable(column, row) || !BoxOverlapsCell(newX, newY, column, row)) {
                continue;
            }
            const float left = static_cast<float>(column) * blockSize;
            const float side = newX > m_x ? left - blockSize : left + blockSize;
            if (!nearest || std::abs(side - m_x) < std::abs(*nearest - m_x)) {
                nearest = side;
            }
        }
    }
    return nearest;
}

void OvEntity::SettleHorizontally(const ScanResult& scan, float newX)
{
    if (!scan.hitX && WithinWidth(newX, BlockSize())) {
        m_blockedHorizontally = false;
        m_stepX = newX - m_x;
        m_x = newX;
        return;
    }
    if (!m_blockedHorizontally) {
        PlaySound("Hit");
    }
    m_blockedHorizontally = true;
    m_x = scan.stopX;
}

void OvEntity::SettleVertically(bool hitY, float newY, bool ceiling)
{
    const float blockSize = BlockSize();
    if (!hitY && WithinHeight(newY, blockSize)) {
        m_blockedVertically = false;
        m_stepY = newY - m_y;
        m_y = newY;
        return;
    }
    m_y = Snap(m_y, blockSize);
    if (!m_blockedVertically) {
        PlaySound(ceiling ? "RoofHit" : "Hit");
    }
    // Under a ceiling the speed stays, so the actor stays pressed there until
    // gravity has turned it downward.
    if (!ceiling) {
        m_jumping = false;
        m_verticalSpeed = 0.0f;
    }
    m_blockedVertically = true;
}

void OvEntity::FindStandingTile(bool ceiling)
{
    m_standingTile = 0;
    const OvEnvironmentManager& map = Map();
    const CellView cells = Cells();
    const float blockSize = BlockSize();
    const int32_t n = map.GridSize();
    if (!m_blockedVertically || ceiling || m_y / blockSize + 1.0f >= static_cast<float>(n)) {
        return;
    }
    const auto column = static_cast<int32_t>(std::floor(m_x / blockSize));
    const int32_t row = Truncate(m_y / blockSize + 1.0f);
    if (column < 0 || column >= n) {
        return;
    }
    m_standingTile = cells.Get(column, row);
    if (m_standingTile == 0 && column + 1 < n) {
        m_standingTile = cells.Get(column + 1, row);
    }
}

// Every cell that a box starting anywhere from `from` to `to` on one axis can
// overlap, and possibly one more, within the level.
OvEntity::CellSpan OvEntity::Span(float from, float to, int32_t n) const
{
    const float blockSize = BlockSize();
    const auto first = static_cast<int32_t>(std::floor(from / blockSize));
    const auto last = static_cast<int32_t>(std::floor(to / blockSize)) + 1;
    return {std::max(first, 0), std::min(last, n - 1)};
}

bool OvEntity::BoxOverlapsCell(float x, float y, int32_t column, int32_t row) const
{
    return OverlapsTile(x, y, static_cast<float>(column), static_cast<float>(row));
}

// The box at (x, y) reaches into the cell shrunk by the margin on every side.
bool OvEntity::ReachesInto(float x, float y, float column, float row, float margin) const
{
    const float blockSize = BlockSize();
    const float left = column * blockSize;
    const float top = row * blockSize;
    return x < left + blockSize - margin && x + blockSize > left + margin && y < top + blockSize - margin &&
           y + blockSize > top + margin;
}

// ---- Tile effects

// A finish counts only when the player is still alive once every cell was
// visited: a Fire cell visited after the Finish, or a cow met at the start of
// the step, makes it a dead run.
void OvEntity::ApplyTileEffects()
{
    const CellView cells = Cells();
    const int32_t n = Map().GridSize();
    bool reachedFinish = false;
    const CellSpan columns = Span(m_x, m_x, n);
    const CellSpan rows = Span(m_y, m_y, n);
    for (int32_t column = columns.first; column <= columns.last; ++column) {
        for (int32_t row = rows.first; row <= rows.last; ++row) {
            const BvTileCode code = cells.Get(column, row);
            if (code >= BvTile::DiscoConfusion && code <= BvTile::Finish) {
                reachedFinish = ApplyTileEffect(column, row, code) || reachedFinish;
            }
        }
    }
    if (!reachedFinish) {
        return;
    }
    if (!m_live) {
        m_finished = true;
        return;
    }
    const OvPlayer* player = Race().LivePlayer();
    if (player != nullptr && player == this && player->IsAlive()) {
        Race().SetFinished(true);
    }
}

bool OvEntity::ApplyTileEffect(int32_t column, int32_t row, BvTileCode code)
{
    if (code == BvTile::Finish) {
        return TouchesTile(m_x, m_y, static_cast<float>(column), static_cast<float>(row));
    }
    if (code == BvTile::Fire) {
        if (m_live && Burns(column, row)) {
            PlaySound("Fire");
            KillUserPlayer();
        }
        return false;
    }
    if (!BoxOverlapsCell(m_x, m_y, column, row)) {
        return false;
    }
    switch (code) {
    case BvTile::DiscoConfusion:
        if (m_live) {
            TakeCell(column, row, "Confusion");
            Map().SetDiscoActive(true);
        }
        break;
    case BvTile::RedGateKey:
        if (m_live) {
            TakeCell(column, row, "OpenGates");
            Map().OpenRedGates();
        } else {
            Map().SetGatesFlag(true);
        }
        break;
    case BvTile::FlipVision:
        if (m_live) {
            Race().ToggleFlipScreen();
            TakeCell(column, row, "FlipScreen");
        }
        break;
    case BvTile::SpeedUp:
        m_runSpeed = 600.0f;
        if (m_live) {
            TakeCell(column, row, "SpeedUp");
        }
        break;
    case BvTile::JumpImpulse:
        m_jumpSpeed = 1004.0f;
        if (m_live) {
            TakeCell(column, row, "SuperJump");
        }
        break;
    default: break;
    }
    return false;
}

void OvEntity::TakeCell(int32_t column, int32_t row, const char* sound)
{
    Map().SetCell(column, row, BvTile::Blank);
    PlaySound(sound);
}

// The cell's current fire frame decides: only its opaque pixels burn.
bool OvEntity::Burns(int32_t column, int32_t row) const
{
    const OvEnvironmentManager& map = Map();
    const int32_t blockSize = map.BlockSize();
    const BvBlockSprite* frame = map.Sprites().FireFrame((map.GridSize() * column + row) % 6);
    const KeImage* picture = frame != nullptr ? BvMapSprites::Picture(*frame, blockSize) : nullptr;
    if (picture == nullptr) {
        return false;
    }
    const auto size = static_cast<float>(blockSize);
    return Overlaps(static_cast<float>(column) * size, static_cast<float>(row) * size, size, size, true,
                    picture->Pixels(), nullptr, nullptr);
}

// ---- Overlap tests

bool OvEntity::Overlaps(float otherX, float otherY, float otherWidth, float otherHeight, bool pixelTest,
                        const uint32_t* pixels, bool* overlapX, bool* overlapY) const
{
    const bool alongX = m_x + static_cast<float>(Truncate(m_width)) > otherX && otherX + otherWidth > m_x;
    const bool alongY = m_y + static_cast<float>(Truncate(m_height)) > otherY && otherY + otherHeight > m_y;
    if (!alongX || !alongY) {
        return false;
    }
    if (overlapX != nullptr) {
        *overlapX = true;
    }
    if (overlapY != nullptr) {
        *overlapY = true;
    }
    if (!pixelTest) {
        return true;
    }
    const int32_t width = Truncate(otherWidth);
    const int32_t height = Truncate(otherHeight);
    int32_t dx = Truncate(static_cast<float>(Truncate(otherX)) - m_x);
    int32_t dy = Truncate(static_cast<float>(Truncate(otherY)) - m_y);
    if (std::abs(dx) >= width) {
        dx += dx > 0 ? -1 : 1;
    }
    if (std::abs(dy) >= height) {
        dy += dy > 0 ? -1 : 1;
    }
    const bool inside = pixels != nullptr && std::abs(dx) < width && std::abs(dy) < height;
    KE_ASSERT(inside);
    if (!inside) {
        return false;
    }
    // The part of the other object the actor covers, less its last column and row.
    const int32_t firstColumn = dx >= 0 ? 0 : -dx;
    const int32_t endColumn = dx >= 0 ? width - dx - 1 : width - 1;
    const int32_t firstRow = dy >= 0 ? 0 : -dy;
    const int32_t endRow = dy >= 0 ? height - dy - 1 : height - 1;
    for (int32_t row = firstRow; row < endRow; ++row) {
        for (int32_t column = firstColumn; column < endColumn; ++column) {
            if (pixels[row * width + column] != KeSurface::KeyColor) {
                return true;
            }
        }
    }
    return false;
}

bool OvEntity::TouchesTile(float x, float y, float column, float row) const
{
    return ReachesInto(x, y, column, row, FinishMargin(Map().BlockSize()));
}

bool OvEntity::OverlapsTile(float x, float y, float column, float row) const
{
    return ReachesInto(x, y, column, row, 0.0f);
}

bool OvEntity::OverlapsEntity(const OvEntity& other, bool* overlapX, bool* overlapY) const
{
    return Overlaps(other.m_x, other.m_y, static_cast<float>(Truncate(other.m_width)),
                    static_cast<float>(Truncate(other.m_height)), false, nullptr, overlapX, overlapY);
}

bool OvEntity::CanMoveBy(float dx, float dy) const
{
    const OvEnvironmentManager& map = Map();
    const CellView cells = Cells();
    const float blockSize = BlockSize();
    const int32_t n = map.GridSize();
    const float x = m_x + dx;
    const float y = m_y + dy;
    const float side = blockSize * static_cast<float>(n);
    if (x < 0.0f || y < 0.0f || x + blockSize > side || y + blockSize > side) {
        return false;
    }
    const CellSpan columns = Span(x, x, n);
    const CellSpan rows = Span(y, y, n);
    for (int32_t column = columns.first; column <= columns.last; ++column) {
        for (int32_t row = rows.first; row <= rows.last; ++row) {
            if (!cells.IsPassable(column, row) && BoxOverlapsCell(x, y, column, row)) {
                return false;
            }
        }
    }
    for (const OvEnemy* cow : Race().Enemies()) {
        const bool clear = cow == this || x + blockSize <= cow->X() || cow->X() + blockSize <= x ||
                           y + blockSize <= cow->Y() || cow->Y() + blockSize <= y;
        if (!clear) {
            return false;
        }
    }
    return true;
}

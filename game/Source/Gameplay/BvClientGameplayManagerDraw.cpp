// The race's actors on the level: flat pictures in 2D, cubes in 3D, and the
// default character's eyes and blink.
#include "Environment/CoreEnvironmentManager/BvBlockSize.h"
#include "Gameplay/BvClientGameplayManager.h"

#include "App/KeUtilities.h"
#include "Core/BvAppState.h"
#include "Core/BvCharacterTables.h"
#include "Core/BvGameLinks.h"
#include "Core/BvGameMode.h"
#include "Core/BvInputActions.h"
#include "Core/BvOptions.h"
#include "Environment/OvEnvironmentManager.h"
#include "Gameplay/Entities/OvEnemy.h"
#include "Gameplay/Entities/OvPlayer.h"
#include "Input/KeInput.h"
#include "Screen/KeTexture.h"
#include "Screen/Surface/KeImage.h"

namespace {
constexpr float kGhostAlpha = 0.3f;
constexpr uint64_t kBlinkEveryMs = 2000;
constexpr uint64_t kBlinkMs = 200;
constexpr uint64_t kHalfBlinkMs = 100;

// Where the eyes go in a face picture, in pixels, and how many pixels they move when they look
// aside.
struct FacePlaces {
    int32_t scale;
    int32_t leftEyeX;
    int32_t rightEyeX;
    int32_t eyeY;
};

FacePlaces PlacesFor(int32_t size)
{
    // Looking right moves the big face's left eye from x 16 to 19, and the small one's from 8 to
    // 9. Any size other than the big one gets the small places.
    return size == kBigBlockSize ? FacePlaces{3, 16, 42, 20} : FacePlaces{1, 8, 22, 10};
}

template <typename Table>
auto DefaultEntry(const Table& table, int32_t size) -> typename Table::mapped_type::value_type
{
    const auto entry = table.find(size);
    return entry == table.end() || entry->second.empty() ? nullptr : entry->second.front();
}
} // namespace

void BvClientGameplayManager::Draw()
{
    for (const OvEnemy* cow : m_enemies) {
        DrawCharacter(m_cowImage, m_cowTexture, *cow, 1.0f, false);
    }
    DrawPlayer();
    // The ghost wears the player's current picture, so a party skin set in DrawPlayer shows on it
    // too.
    if (m_ghost != nullptr && m_game.Session().gameMode != BvGameModeRandomLevels && !LoadedRecording().Empty()) {
        DrawCharacter(m_playerImage, m_playerTexture, *m_ghost, kGhostAlpha, false);
    }
}

void BvClientGameplayManager::DrawPlayer()
{
    if (m_game.Session().gameMode == BvGameModeParty) {
        ApplyPartySkin();
    }
    if (const OvPlayer* player = LivePlayer()) {
        DrawCharacter(m_playerImage, m_playerTexture, *player, 1.0f, true);
    }
}

void BvClientGameplayManager::DrawCharacter(const KeImage* image, KeTexture* texture, const OvEntity& actor,
                                            float alpha, bool userPlayer)
{
    if (actor.IsFinished()) {
        return;
    }
    // In 2D the actor is copied straight to the back buffer at its pixel position, and a missing
    // picture or target skips it.
    if (!m_map.ThreeDShown()) {
        KeSurface* target = m_map.Target().backBuffer;
        if (image == nullptr || target == nullptr) {
            return;
        }
        const auto x = RoundToInt(actor.X());
        const auto y = RoundToInt(actor.Y());
        // The exact comparison holds because Draw and DrawPlayer pass the literal 1.0f for solid
        // actors.
        if (alpha == 1.0f) {
            target->BlitKeyed(*image, x, y, false, KeSurface::KeyColor);
        } else {
            target->Blit(*image, x, y, false, KeSurface::KeyColor, 1.0f, alpha, false);
        }
        return;
    }
    // The renderer greys the whole scene once the user's player is dead.
    (void)userPlayer;
    // DrawBlock gets its position in cells: x 320 at block size 64 becomes 5.
    const auto blockSize = static_cast<float>(m_map.BlockSize());
    m_map.DrawBlock({.texture = texture,
                     .castsShadow = true,
                     .alpha = alpha,
                     .colour = 0xFFFFFFFF,
                     .x = actor.X() / blockSize,
                     .y = actor.Y() / blockSize});
}

// ---- The default character's face

int32_t BvClientGameplayManager::BlinkFrame(uint64_t now)
{
    // m_blinkStart keeps the start of the last blink after the eyes open again, so blinks begin
    // just over 2000 ms apart, counted from start to start. The difference is unsigned, so now
    // must not lie before it.
    if (!m_blinking && now - m_blinkStart > kBlinkEveryMs) {
        m_blinking = true;
        m_blinkStart = now;
    }
    // The editor shows open eyes even when a blink has just been marked as begun.
    if (m_game.AppState() == BvAppStateLevelEditor || !m_blinking) {
        return 0;
    }
    const uint64_t e = now - m_blinkStart;
    if (e > kBlinkMs) {
        m_blinking = false;
        return 0;
    }
    // The lid comes down in the first half and goes up the same way in the second.
    const float sinceOpen = static_cast<float>(e <= kHalfBlinkMs ? e : kBlinkMs - e);
    const auto frames = static_cast<int32_t>(m_animationFrames[kBigBlockSize].size());
    // Six frames over 100 ms give steps of about 16.7 ms.
    const float step = static_cast<float>(kHalfBlinkMs) / static_cast<float>(frames);
    int32_t frame = 0;
    for (int32_t k = 0; k < frames; ++k) {
        // The last step passed wins. At 40 ms that is frame 2, as 33.3 is passed and 50 is not; at
        // 160 ms sinceOpen is 40 again, so the lid shows the same frame going up. At 0 ms no step
        // is passed and frame 0 stays.
        if (sinceOpen > static_cast<float>(k) * step) {
            frame = k;
        }
    }
    return frame;
}

// Update calls this after the actors were drawn, so a newly painted face is seen from the next
// draw on.
void BvClientGameplayManager::DrawEyes(int32_t skin)
{
    if (skin != 0) {
        return;
    }
    const bool editor = m_game.AppState() == BvAppStateLevelEditor;
    int32_t dx = 0;
    int32_t dy = 0;
    if (!editor) {
        // Raw input, not the player's flags: the eyes follow the controls also
        // during the countdown and after the finish.
        const KeInput* keys = RaceInput().keys;
        const bool left = (keys != nullptr && keys->IsHeld(KeKey::Left)) || PadLeftHeld();
        const bool right = (keys != nullptr && keys->IsHeld(KeKey::Right)) || PadRightHeld();
        // Left and right held together cancel out, and the eyes look straight ahead.
        dx = (right ? 1 : 0) - (left ? 1 : 0);
        if (const OvPlayer* player = LivePlayer()) {
            // Y grows downwards, so falling looks down with 1 and jumping looks up with -1;
            // falling wins if both are set.
            dy = player->IsFalling() ? 1 : (player->IsJumping() ? -1 : 0);
        }
    }
    // Taken once for both sizes, so the two faces show the same moment of the blink.
    const int32_t frame = BlinkFrame(Now());
    for (const int32_t size : {kSmallBlockSize, kBigBlockSize}) {
        const int32_t scale = PlacesFor(size).scale;
        PaintFace(size, dx * scale, dy * scale, frame);
    }
}

void BvClientGameplayManager::PaintFace(int32_t size, int32_t dx, int32_t dy, int32_t frame)
{
    // This is the table's own picture, painted in place: with skin 0 at this block size,
    // m_playerImage points to the same one.
    KeImage* face = DefaultEntry(PlayerImageTable, size);
    const auto eye = m_eyeImages.find(size);
    const auto frames = m_animationFrames.find(size);
    if (face == nullptr || eye == m_eyeImages.end() || frames == m_animationFrames.end()) {
        return;
    }
    const FacePlaces places = PlacesFor(size);
    // The fill wipes the eyes' last position. The blink frame has to come last, as its lid must
    // cover the eyes.
    face->Fill(0xFFFFFFFF);
    face->BlitKeyed(*eye->second, places.leftEyeX + dx, places.eyeY + dy, false, KeSurface::KeyColor);
    face->BlitKeyed(*eye->second, places.rightEyeX + dx, places.eyeY + dy, false, KeSurface::KeyColor);
    face->BlitKeyed(*frames->second.at(static_cast<size_t>(frame)), 0, 0, false, KeSurface::KeyColor);
    if (!m_map.Target().openGL) {
        return;
    }
    KeTexture* texture = DefaultEntry(PlayerTextureTable, size);
    if (texture == nullptr) {
        return;
    }
    // The picture painted is the one the texture holds already: the 3D view
    // need not draw the character again.
    const PaintedFace painted{dx, dy, frame, texture, texture->Generation()};
    const auto last = m_paintedFaces.find(size);
    // Comparing the generation and the surface as well catches a texture that was changed
    // elsewhere since the last painting, even if the face is the same.
    if (last != m_paintedFaces.end() && last->second == painted && texture->FrameSurface(0) == face) {
        return;
    }
    texture->SetSurface(face);
    // The generation is read again because SetSurface may have moved it on. Storing the value from
    // before the call could make the next comparison fail and hand over an unchanged face again.
    m_paintedFaces[size] = {dx, dy, frame, texture, texture->Generation()};
}

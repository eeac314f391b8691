#pragma once

#include "Core/BvActionMenu.h"
#include "Core/BvMenuDevices.h"
#include "Core/BvMenuScreen.h"
#include "Core/BvScreenPointer.h"

#include <cstdint>
#include <memory>

class BvGameLinks;
class BvMenuManager;
class KeButtonStyle;
class KeText;
class KeTextStyle;

// A row of the size-64 character pictures over back and confirm. A
// character is its skin index, its place in the row. Confirm gives the live
// player that skin and stores it in the profile (also when it did not
// change); back changes nothing. Made on the first visit and reset on every
// later one, so an unconfirmed choice is forgotten.
//
// Two rows: the pictures (the menu inactive) and the buttons. The pointer
// only counts once it has moved on this screen.
class BvCharacterSelectScreen : public BvMenuScreen {
public:
    static constexpr int32_t kPictureStep = 70;

    BvCharacterSelectScreen(BvMenuManager* owner, const BvMenuDevices& devices);
    BvCharacterSelectScreen(const BvCharacterSelectScreen&) = delete;
    BvCharacterSelectScreen& operator=(const BvCharacterSelectScreen&) = delete;
    ~BvCharacterSelectScreen();

    // The row's place follows the block size at this call and stays.
    void Init();
    // Forgets the mouse and selects the live player's character.
    void Reset();
    void Open() override { Reset(); }
    // Once a frame while character select is current: draws, then HandleInput.
    void Run() override;
    void HandleInput();
    // Over picture index (edges included), and only in mouse mode.
    bool HitCharacter(float x, float y, int32_t index) const;

    int32_t RowX() const { return m_rowX; }
    int32_t Selection() const { return m_selection; }
    bool MouseMode() const { return m_pointer.MouseMode(); }
    BvActionMenu& Menu() { return m_menu; }

    // The characters of size 64 in the coordinator's tables.
    static int32_t CharacterCount();

private:
    bool Navigate();
    void Confirm() const;
    void HoverPictures(float x, float y);
    void Leave();

    BvActionMenu m_menu;
    BvMenuManager* m_owner;
    // The game its menu manager runs; not owned.
    BvGameLinks& m_game;
    BvMenuDevices m_devices;
    std::unique_ptr<KeText> m_title;
    std::unique_ptr<KeText> m_subtitle;
    std::unique_ptr<KeTextStyle> m_buttonLabelStyle;
    std::unique_ptr<KeButtonStyle> m_buttonStyle;
    int32_t m_rowX = 0;
    int32_t m_selection = 0;
    BvScreenPointer m_pointer;
};

#pragma once

#include "Core/BvActionMenu.h"
#include "Core/BvMenuDevices.h"
#include "Core/BvScreenPointer.h"

#include <cstdint>
#include <memory>

class BvPartyMenu;
class KeCheckbox;
class KeCheckboxStyle;
class KeButtonStyle;
class KeForm;
class KeText;
class KeTextStyle;

// Before a Marathon: which map sizes the draw may take, 10 x 10 and 20 x 20,
// each a checkbox, and back and start buttons. Made on the party menu's first
// frame and kept, so the ticks stay for the whole run; only 10 x 10 is ticked
// at first.
class BvPartyMapSizeScreen {
public:
    enum Focus : int32_t { SmallBox = 0, LargeBox = 1, Buttons = 2 };

    BvPartyMapSizeScreen(BvPartyMenu* party, const BvMenuDevices& devices);
    BvPartyMapSizeScreen(const BvPartyMapSizeScreen&) = delete;
    BvPartyMapSizeScreen& operator=(const BvPartyMapSizeScreen&) = delete;
    ~BvPartyMapSizeScreen();

    void Init();
    // The frame while the party menu shows the map sizes; draws, then HandleInput.
    void Run();
    void HandleInput();
    // Size 10 asks for 10 x 10 levels, any other for 20 x 20 ones, as ticked
    // at the last start.
    bool IsSizeEnabled(int32_t size) const { return size == 10 ? m_smallAllowed : m_largeAllowed; }

    int32_t CurrentFocus() const { return m_focus; }
    BvActionMenu& Menu() { return m_menu; }
    KeCheckbox& SmallCheckbox() const { return *m_small; }
    KeCheckbox& LargeCheckbox() const { return *m_large; }

private:
    bool HandleKeys();
    void HandleMouse(float x, float y);
    void ApplyFocus();
    void HandleButtons();
    void Start();
    KeCheckbox* FocusedBox() const;

    BvActionMenu m_menu;
    BvPartyMenu* m_party;
    BvMenuDevices m_devices;
    std::unique_ptr<KeText> m_title;
    std::unique_ptr<KeText> m_subtitle;
    std::unique_ptr<KeText> m_sizeHeading;
    std::unique_ptr<KeText> m_smallLabel;
    std::unique_ptr<KeText> m_largeLabel;
    std::unique_ptr<KeTextStyle> m_buttonTextStyle;
    std::unique_ptr<KeButtonStyle> m_buttonStyle;
    std::unique_ptr<KeTextStyle> m_markStyle;
    BvScreenPointer m_pointer;
    std::unique_ptr<KeCheckboxStyle> m_checkboxStyle;
    std::unique_ptr<KeCheckbox> m_small;
    std::unique_ptr<KeCheckbox> m_large;
    int32_t m_focus = SmallBox;
    std::unique_ptr<KeForm> m_form;
    bool m_smallAllowed = true;
    bool m_largeAllowed = false;
};

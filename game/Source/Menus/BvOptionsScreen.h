#pragma once

#include "Core/BvActionMenu.h"
#include "Core/BvMenuDevices.h"
#include "Core/BvMenuScreen.h"
#include "Core/BvScreenPointer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BvGameLinks;
class BvMenuManager;
class KeButtonStyle;
class KeCheckbox;
class KeCheckboxStyle;
class KeForm;
class KeImage;
class KeText;
class KeTextStyle;

// The language flags and five on/off options over back and save. Nothing
// changes until save: it stores the language and the boxes, writes
// options.dat and has the coordinator take the settings up again, which
// replaces the whole front end (this screen with it). The main menu makes a
// new one at every opening, so it always starts from the stored values.
//
// Rows: 0 the flags, 1 to 5 the boxes top to bottom, 6 the buttons. The
// pointer only counts once it has moved on this screen, and any key or pad
// navigation hands the row back to the keys.
class BvOptionsScreen : public BvMenuScreen {
public:
    static constexpr int32_t kFlagRow = 0;
    static constexpr int32_t kMenuRow = 6;
    static constexpr int32_t kBoxCount = 5;

    BvOptionsScreen(BvMenuManager* owner, const BvMenuDevices& devices);
    BvOptionsScreen(const BvOptionsScreen&) = delete;
    BvOptionsScreen& operator=(const BvOptionsScreen&) = delete;
    ~BvOptionsScreen();

    void Init();
    // Forgets the mouse and selects the current language.
    void Reset();
    // Once a frame while the options are current: draws, then HandleInput.
    void Run() override;
    void HandleInput();
    // Over flag index's 80 x 40 box (edges included), and only in mouse mode.
    bool HitLanguageFlag(float x, float y, int32_t index) const;

    int32_t Row() const { return m_row; }
    int32_t LanguageIndex() const { return m_languageIndex; }
    bool MouseMode() const { return m_pointer.MouseMode(); }
    int32_t FlagRowX() const { return m_flagRowX; }
    // The box of row 1 to 5.
    KeCheckbox& Box(int32_t row) const;
    BvActionMenu& Menu() { return m_menu; }

private:
    void BuildTexts();
    void BuildBoxes();
    void BuildMenu();
    struct OutlinedText;
    void AddOutlined(const std::string& text, int32_t size, bool mixedCase, int32_t x, int32_t y);
    void DrawOutlined(const OutlinedText& outlined) const;
    void ToggleByPad() const;
    bool Navigate();
    void FocusRow();
    void Leave();
    void Save();
    void HoverFlags(float x, float y);
    void FinishFrame();

    BvActionMenu m_menu;
    BvMenuManager* m_owner;
    // The game its menu manager runs; not owned.
    BvGameLinks& m_game;
    BvMenuDevices m_devices;
    // A white text over a black copy one weight heavier and one spacing
    // narrower: both advance alike, so the black shows round every stroke.
    struct OutlinedText {
        std::unique_ptr<KeText> shadow;
        std::unique_ptr<KeText> text;
        int32_t x = 0;
        int32_t y = 0;
    };

    // The title, the subtitle and the boxes' labels, rendered once.
    std::vector<OutlinedText> m_texts;
    std::unique_ptr<KeTextStyle> m_buttonLabelStyle;
    std::unique_ptr<KeButtonStyle> m_buttonStyle;
    std::unique_ptr<KeTextStyle> m_markStyle;
    std::unique_ptr<KeCheckboxStyle> m_boxStyle;
    BvScreenPointer m_pointer;
    std::vector<std::string> m_languageNames;
    std::vector<KeImage*> m_flags;
    int32_t m_flagRowX = 0;
    int32_t m_languageIndex = 0;
    std::array<std::unique_ptr<KeCheckbox>, kBoxCount> m_boxes;
    std::unique_ptr<KeForm> m_form;
    int32_t m_row = kFlagRow;
};

#pragma once

#include "Core/BvActionMenu.h"
#include "Core/BvMenuDevices.h"
#include "Core/BvMenuScreen.h"
#include "Core/BvScreenId.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BvGameLinks;
class BvMenuManager;
class KeButtonStyle;
class KeText;
class KeTextBlock;
class KeTextStyle;

// Lines of text over the dimmed background, a paragraph under them and one
// back button that is always the focused one: a screen that only tells and
// leads back (the credits, the community rules). What it tells and where it
// leads is its page.
class BvTextScreen : public BvMenuScreen {
public:
    // The lines share one style: in full, as the heading, or in bold.
    enum class Look { Plain, Heading, Bold };
    // The keys that lead back besides the button: the game's back action, or
    // Escape as typed and the pad's B button.
    enum class BackKeys { BackAction, EscapeOrPadB };

    struct Line {
        std::string text;
        Look look = Look::Plain;
    };

    struct Page {
        // Without it the lines are drawn in capitals whatever they say.
        bool mixedCase = true;
        std::vector<Line> lines;
        std::string paragraph;
        // The paragraph's left edge, at a fixed height.
        int32_t paragraphX = 0;
        bool paragraphChecked = false;
        std::string backLabel;
        // The button list halts on a failed draw.
        bool buttonHalts = false;
        BackKeys backKeys = BackKeys::BackAction;
        BvScreenId backTo = BvScreenMainMenu;
        // The main menu's mouse is forgotten on the way back.
        bool resetsMenuMouse = false;
    };

    BvTextScreen(BvMenuManager* owner, const BvMenuDevices& devices, Page page);
    BvTextScreen(const BvTextScreen&) = delete;
    BvTextScreen& operator=(const BvTextScreen&) = delete;
    ~BvTextScreen() override;

    void Run() override;

    BvActionMenu& Menu() { return m_menu; }
    const KeTextBlock& Lines() const { return *m_lines; }
    const KeText& Paragraph() const { return *m_paragraph; }

private:
    void Build();
    const KeTextStyle* StyleOf(Look look) const;
    bool BackPressed() const;
    void HandleInput();

    BvActionMenu m_menu;
    BvMenuManager* m_owner;
    // The game its menu manager runs; not owned.
    BvGameLinks& m_game;
    BvMenuDevices m_devices;
    Page m_page;
    std::unique_ptr<KeTextStyle> m_lineStyle;
    std::unique_ptr<KeTextStyle> m_headingStyle;
    std::unique_ptr<KeTextStyle> m_boldStyle;
    std::unique_ptr<KeTextStyle> m_paragraphStyle;
    std::unique_ptr<KeTextBlock> m_lines;
    std::unique_ptr<KeText> m_paragraph;
    std::unique_ptr<KeButtonStyle> m_buttonStyle;
    std::unique_ptr<KeTextStyle> m_buttonLabelStyle;
};

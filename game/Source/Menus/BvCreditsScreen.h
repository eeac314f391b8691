#pragma once

#include "Menus/BvActionMenu.h"
#include "Menus/BvMenuDevices.h"

#include <memory>

class BvMenuManager;
class KeButtonStyle;
class KeText;
class KeTextBlock;
class KeTextStyle;

// The game's heading, version and contributors over the dimmed background,
// with one back button that is always the focused one.
class BvCreditsScreen {
public:
    BvCreditsScreen(BvMenuManager* owner, const BvMenuDevices& devices);
    BvCreditsScreen(const BvCreditsScreen&) = delete;
    BvCreditsScreen& operator=(const BvCreditsScreen&) = delete;
    ~BvCreditsScreen();

    void Init();
    void Run();
    void Update();

    BvActionMenu& Menu() { return m_menu; }
    const KeTextBlock& Lines() const { return *m_lines; }

private:
    void AddContributor(const char* const* roles, size_t count);

    BvActionMenu m_menu;
    BvMenuManager* m_owner;
    BvMenuDevices m_devices;
    std::unique_ptr<KeTextStyle> m_lineStyle;
    std::unique_ptr<KeTextStyle> m_boldStyle;
    std::unique_ptr<KeTextStyle> m_paragraphStyle;
    std::unique_ptr<KeTextStyle> m_headingStyle;
    std::unique_ptr<KeTextBlock> m_lines;
    std::unique_ptr<KeText> m_paragraph;
    std::unique_ptr<KeButtonStyle> m_buttonStyle;
    std::unique_ptr<KeTextStyle> m_buttonLabelStyle;
};

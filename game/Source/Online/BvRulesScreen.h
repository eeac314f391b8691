#pragma once

#include "Menus/BvActionMenu.h"
#include "Menus/BvMenuDevices.h"

#include <memory>

class BvMenuManager;
class KeButtonStyle;
class KeText;
class KeTextBlock;
class KeTextStyle;

// The community rules, the same in every language, under a translated
// heading, with one back button to the registration screen that is always
// the focused one. Built on the first visit and kept.
class BvRulesScreen {
public:
    BvRulesScreen(BvMenuManager* owner, const BvMenuDevices& devices);
    BvRulesScreen(const BvRulesScreen&) = delete;
    BvRulesScreen& operator=(const BvRulesScreen&) = delete;
    ~BvRulesScreen();

    void Init();
    void Run();
    void Update();

    BvActionMenu& Menu() { return m_menu; }
    const KeTextBlock& Lines() const { return *m_lines; }
    const KeText& Warning() const { return *m_warning; }

private:
    BvActionMenu m_menu;
    BvMenuManager* m_owner;
    BvMenuDevices m_devices;
    std::unique_ptr<KeTextStyle> m_bodyStyle;
    std::unique_ptr<KeTextStyle> m_headingStyle;
    std::unique_ptr<KeTextStyle> m_warningStyle;
    std::unique_ptr<KeTextBlock> m_lines;
    std::unique_ptr<KeText> m_warning;
    std::unique_ptr<KeButtonStyle> m_buttonStyle;
    std::unique_ptr<KeTextStyle> m_buttonLabelStyle;
};

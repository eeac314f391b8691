/*
 * Describes the rules as data, a page of lines and one closing paragraph, and moves it into a
 * BvTextScreen, which does the drawing and the input.
 */
#include "Online/BvRulesScreen.h"

#include "Core/BvGameLinks.h"
#include "Core/BvLine.h"
#include "Core/BvScreenId.h"
#include "Core/KaAppCommander.h"
#include "Menus/BvTextScreen.h"

#include <string>
#include <utility>

namespace {

// Each entry becomes a line of its own; the loop walks the whole array, so a rule can be added
// here alone.
constexpr const char* kRules[] = {
    "1. DO NOT USE OFFENSIVE LANGUAGE.",
    "2. ONLY DISTRIBUTE CONTENT CREATED BY YOURSELF.",
    "3. DO NOT CHEAT.",
    "4. HAVE FUN.",
};
constexpr const char* kWarning = "BREAKING ANY OF THESE RULES MAY RESULT IN REMOVAL OF YOUR CONTENT OR "
                                 "BANNING OF YOUR ACCOUNT.";

} // namespace

std::unique_ptr<BvMenuScreen> MakeRulesScreen(BvMenuManager& owner, const BvMenuDevices& devices)
{
    BvTextScreen::Page page;
    page.lines.push_back({LineText(BvLine::Rules), BvTextScreen::Look::Heading});
    // An empty line sets the heading apart from the rules.
    page.lines.push_back({""});
    for (const char* rule : kRules) {
        page.lines.push_back({rule});
    }
    // Passed as a paragraph and not as a line, with its own left edge.
    page.paragraph = kWarning;
    page.paragraphX = 30;
    page.paragraphChecked = true;
    page.backLabel = LineText(BvLine::Back);
    page.buttonHalts = true;
    page.backKeys = BvTextScreen::BackKeys::EscapeOrPadB;
    page.backTo = BvScreenRegister;
    return std::make_unique<BvTextScreen>(&owner, devices, std::move(page));
}

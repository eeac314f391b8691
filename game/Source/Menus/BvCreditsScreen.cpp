/*
 * Fills a BvTextScreen::Page with the credits and hands it to a BvTextScreen, so the credits need
 * no screen class of their own. Lines appear in the order in which they are pushed: heading,
 * version, then one block for each role table. The page has to be complete before the last
 * statement, which moves it into the screen.
 */
#include "Menus/BvCreditsScreen.h"

#include "Core/BvGameLinks.h"
#include "Core/BvLine.h"
#include "Core/BvScreenId.h"
#include "Core/KaAppCommander.h"
#include "Menus/BvTextScreen.h"

#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {
constexpr const char* kVersion = "1.0.6";
// The game credits its team, not invented people.
constexpr const char* kContributor = "THE BLINKVALE TEAM";

// The leading space of each role is its indent; AddContributor adds none.
constexpr const char* kLeadRoles[] = {" PROJECT & PROGRAMMING LEAD", " ENGINE AND GAMEPLAY DESIGN AND DEVELOPMENT",
                                      " USER INTERFACE DESIGN AND DEVELOPMENT"};
constexpr const char* kArtRoles[] = {" ART LEAD", " MAIN THEME DESIGN", " CHARACTER ART", " BASIC BLOCK ART",
                                     " MARATHON MODE DESIGN"};
constexpr const char* kForestRoles[] = {" FOREST THEME DESIGN AND ART", " PICKUPS AND COW ART"};
constexpr const char* kEditorRoles[] = {" EDITOR MOUSE INTERFACE DESIGN AND DEVELOPMENT", " XBOX CONTROLLER SUPPORT"};
constexpr const char* kLanguageRoles[] = {" NORWEGIAN LANGUAGE"};

} // namespace

namespace {
// An empty line, the name in bold, then the roles indented under it.
void AddContributor(std::vector<BvTextScreen::Line>& lines, const char* const* roles, size_t count)
{
    // The roles arrive as a bare pointer that no longer knows the array's length, so count has to
    // match the table; the callers take it from std::size.
    lines.push_back({""});
    lines.push_back({kContributor, BvTextScreen::Look::Bold});
    for (size_t i = 0; i < count; ++i) {
        lines.push_back({roles[i]});
    }
}
} // namespace

std::unique_ptr<BvMenuScreen> MakeCreditsScreen(BvMenuManager& owner, const BvMenuDevices& devices)
{
    BvTextScreen::Page page;
    page.mixedCase = false;
    page.lines.push_back({LineText(BvLine::Credits), BvTextScreen::Look::Heading});
    page.lines.push_back({""});
    // A label of "VERSION" gives "VERSION: 1.0.6".
    page.lines.push_back({LineText(BvLine::Version) + ": " + kVersion, BvTextScreen::Look::Bold});
    // Each call repeats the team's name above its own group of roles, so the name stands on the
    // page once per table.
    AddContributor(page.lines, kLeadRoles, std::size(kLeadRoles));
    AddContributor(page.lines, kArtRoles, std::size(kArtRoles));
    AddContributor(page.lines, kForestRoles, std::size(kForestRoles));
    AddContributor(page.lines, kEditorRoles, std::size(kEditorRoles));
    AddContributor(page.lines, kLanguageRoles, std::size(kLanguageRoles));
    page.paragraph = LineText(BvLine::CreditsText);
    page.paragraphX = 50;
    page.backLabel = LineText(BvLine::Back);
    page.backKeys = BvTextScreen::BackKeys::BackAction;
    page.backTo = BvScreenMainMenu;
    page.resetsMenuMouse = true;
    return std::make_unique<BvTextScreen>(&owner, devices, std::move(page));
}

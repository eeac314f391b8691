/*
 * Draws the title, subtitle, ten-row table and time line that the results screens share. The text
 * objects are built when the constructor, UpdateTitle, SetSubtitle or FillTable runs, and Run only
 * draws what they left, so a changed level or table shows up after the next such call. Each string
 * is held twice, coloured and black, and the two are drawn at the same spot. Texts outside the
 * darkened box first get a patch of menu ground through the links.
 */
#include "Gameplay/BvResultsManager.h"

#include "Core/BvAppState.h"
#include "Core/BvGameLinks.h"
#include "Core/BvGameMode.h"
#include "Core/BvLine.h"
#include "Core/BvMenuStyles.h"
#include "Core/BvPartyMode.h"
#include "Core/BvSession.h"
#include "Environment/OvEnvironmentManager.h"
#include "Forms/KeButtonStyle.h"
#include "Screen/KeColours.h"
#include "Screen/Surface/KeSurface.h"
#include "Text/KeText.h"
#include "Text/KeTextStyle.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

namespace {
// In order of place, since MedalColour indexes with place - 1.
constexpr uint32_t kMedals[] = {0xFFD700, kPaleGrey, 0xA67D3D};
constexpr int32_t kTitleY = 30;
constexpr int32_t kSubtitleY = 70;
// The menus' plain ground shows this far around a text over the blocks.
constexpr int32_t kGroundMargin = 4;
constexpr int32_t kRowTop = 121;
constexpr int32_t kRowStep = 40;
constexpr int32_t kCellSize = 3;
constexpr int32_t kCellWeight = 2;
constexpr int32_t kCellSpacing = 2;

std::unique_ptr<KeText> Cell(uint32_t colour, const std::string& text)
{
    return std::make_unique<KeText>(
        colour, KeTextLook{.size = kCellSize, .weight = kCellWeight, .letterSpacing = kCellSpacing, .mixedCase = true},
        text);
}

std::unique_ptr<KeText> CellShadow(const std::string& text)
{
    return std::make_unique<KeText>(kBlack, KeTextLook{.size = kCellSize, .weight = 3, .mixedCase = true}, text);
}

} // namespace

// Places count from 1. Place 0 and places from 4 on give white, which also keeps the index inside
// kMedals.
uint32_t BvResultsManager::MedalColour(size_t place)
{
    return place >= 1 && place <= 3 ? kMedals[place - 1] : kWhite;
}

// Every text and row is given a value here, because Run and the accessors dereference them
// untested. Null links become a plain BvResultsLinks for the same reason.
BvResultsManager::BvResultsManager(BvGameLinks& game, std::unique_ptr<BvResultsLinks> links,
                                   const BvMenuDevices& devices)
    : m_game(game), m_devices(devices),
      m_links(links != nullptr ? std::move(links) : std::make_unique<BvResultsLinks>())
{
    UpdateTitle();
    SetSubtitle(LineText(BvLine::Scores));
    SetTimeLine("");
    // Every filling replaces these; one always runs before the screen is drawn.
    for (size_t row = 0; row < kRows; ++row) {
        SetRow(row, MedalColour(row + 1), std::to_string(row + 1), "", "");
    }
    m_buttonStyle = MakeMenuButtonStyle(200, 60, -10.0f);
    m_buttonStyle->SetDisabledBackground(kPaleGrey);
    m_buttonStyle->SetDisabledLabelColour(kDarkGrey);
    m_buttonLabelStyle = MakeWhiteTextStyle(3, 2, 1);
}

BvResultsManager::~BvResultsManager() = default;

// links must hold an object: Links() and ClearGround dereference it, and no default is put in its
// place here.
void BvResultsManager::SetLinks(std::unique_ptr<BvResultsLinks> links)
{
    m_links = std::move(links);
}

// Marathon is tested first because its title does not depend on the level. Otherwise the 0-based
// level is shown from 1, so level 0 reads "1. " and its name; without an environment the title is
// empty.
void BvResultsManager::UpdateTitle()
{
    const BvSession& session = m_game.Session();
    std::string text;
    if (session.gameMode == BvGameModeParty && session.partyKind == BvPartyMarathon) {
        text = LineText(BvLine::Marathon);
    } else if (const OvEnvironmentManager* map = m_game.Environment()) {
        text = std::to_string(map->CurrentLevel() + 1) + ". " + map->GetLevelName();
    }
    m_title = std::make_unique<KeText>(kWhite, KeTextLook{.size = 6, .weight = 5, .upperCase = true}, text);
    m_titleShadow = std::make_unique<KeText>(
        kBlack, KeTextLook{.size = 6, .weight = 4, .letterSpacing = 2, .upperCase = true}, text);
}

void BvResultsManager::SetSubtitle(const std::string& text, bool upperCase)
{
    m_subtitle = std::make_unique<KeText>(kWhite, KeTextLook{.size = 4, .weight = 4, .upperCase = upperCase}, text);
    m_subtitleShadow = std::make_unique<KeText>(
        kBlack, KeTextLook{.size = 4, .weight = 3, .letterSpacing = 2, .upperCase = upperCase}, text);
}

void BvResultsManager::SetButtonWidth(int32_t width)
{
    m_buttonStyle->SetSize(width, m_buttonStyle->Height());
}

void BvResultsManager::SetTimeLine(const std::string& text)
{
    m_timeLine = std::make_unique<KeText>(
        kWhite, KeTextLook{.size = 2, .weight = 2, .letterSpacing = 2, .upperCase = true}, text);
    m_timeLineShadow = std::make_unique<KeText>(kBlack, KeTextLook{.size = 2, .weight = 3, .upperCase = true}, text);
}

// row must be below kRows. The colour is kept beside the texts for RowColour.
void BvResultsManager::SetRow(size_t row, uint32_t colour, const std::string& place, const std::string& name,
                              const std::string& time)
{
    Row& cells = m_rows[row];
    cells.colour = colour;
    cells.place = Cell(colour, place);
    cells.placeShadow = CellShadow(place);
    cells.name = Cell(colour, name);
    cells.nameShadow = CellShadow(name);
    cells.time = Cell(colour, time);
    cells.timeShadow = CellShadow(time);
}

void BvResultsManager::FillTable(std::vector<BvScoreEntry> table, int32_t place, int64_t timeMs)
{
    // Read once per filling: a later change of state leaves the time line and the green row as
    // they are until the table is filled again.
    const bool afterRace = m_game.AppState() == BvAppStateResults;
    std::string line;
    if (afterRace) {
        // No length cut: a long translation only makes a long line.
        const float seconds = static_cast<float>(timeMs) / 1000.0f;
        // 12345 ms gives "12.345".
        char number[64];
        std::snprintf(number, sizeof number, "%.3f", static_cast<double>(seconds));
        line = LineText(BvLine::YourTime) + " " + number + " " + LineText(BvLine::Seconds);
    }
    // Outside the after-race state the line is empty, which removes the time of an earlier race.
    SetTimeLine(line);
    // Only ten rows exist; the callers keep the tables at ten.
    const size_t filled = std::min(table.size(), kRows);
    for (size_t row = 0; row < kRows; ++row) {
        const size_t rowPlace = row + 1;
        if (row >= filled) {
            // Unused rows are written too, or names from a longer earlier table would stay. With 4
            // entries, rows 4 to 9 show only the places 5 to 10.
            SetRow(row, MedalColour(rowPlace), std::to_string(rowPlace), "", "");
            continue;
        }
        // place > 0 is tested before the cast, which would turn a negative place into a huge one;
        // 0 highlights no row.
        const bool highlighted = afterRace && place > 0 && static_cast<size_t>(place) == rowPlace;
        // Only the whole milliseconds count, as atoi reads them.
        const float seconds = static_cast<float>(std::atoi(table[row].GetTime().c_str())) / 1000.0f;
        // Green goes before the medal colours, so a player who came first is shown green, not
        // gold.
        SetRow(row, highlighted ? kGreen : MedalColour(rowPlace), std::to_string(rowPlace), table[row].GetName(),
               m_game.FormatDuration(seconds));
    }
}

// The menus' blocks fall and pile up behind this screen; the texts outside
// the darkened box stand on the plain ground the menus are drawn on, so that
// no block shows through their letters.
void BvResultsManager::ClearGround(const KeText& text, const KeText& shadow, int32_t x, int32_t y) const
{
    // An empty text would otherwise still clear a patch at least 8 pixels wide, made of the
    // margins alone.
    if (text.Width() == 0) {
        return;
    }
    // The patch covers the wider and the taller of the two copies plus the margin on both sides:
    // at x 10 and 100 wide, it starts at 6 and is 108 wide.
    m_links->DrawGround(*m_devices.target, x - kGroundMargin, y - kGroundMargin,
                        std::max(text.Width(), shadow.Width()) + 2 * kGroundMargin,
                        std::max(text.Height(), shadow.Height()) + 2 * kGroundMargin);
}

void BvResultsManager::DrawCentred(const KeText& text, const KeText& shadow, int32_t y) const
{
    // Both copies use the x worked out from the shadow's width, so they share a left edge: a
    // shadow 200 wide on a target of 480 starts at 140.
    const int32_t x = static_cast<int32_t>(static_cast<float>(m_devices.target->Width()) * 0.5f -
                                           static_cast<float>(shadow.Width()) * 0.5f);
    ClearGround(text, shadow, x, y);
    // The heavier copy goes down first, here the white one (5 against 4 in the title, 4 against 3
    // in the subtitle). In the cells and the time line the black copy is heavier, so there it
    // comes first.
    m_devices.target->BlitKeyed(text, x, y, true, KeSurface::KeyColor);
    m_devices.target->BlitKeyed(shadow, x, y, true, KeSurface::KeyColor);
}

// cell supplies only its colour and string here; its own pixels are not drawn.
void BvResultsManager::DrawCell(const KeText& cell, const KeText& shadow, int32_t x, int32_t y) const
{
    m_devices.target->BlitKeyed(shadow, x, y, true, KeSurface::KeyColor);
    // The coloured strings are drawn again every frame in the pulsing colour.
    m_devices.target->DrawTextEx(m_game.PulseColour(cell.Style().Colour()), x, y,
                                 {.size = kCellSize, .weight = kCellWeight, .letterSpacing = kCellSpacing}, true,
                                 cell.Text());
}

void BvResultsManager::Run()
{
    KeSurface* target = m_devices.target;
    if (target == nullptr) {
        return;
    }
    DrawCentred(*m_title, *m_titleShadow, kTitleY);
    DrawCentred(*m_subtitle, *m_subtitleShadow, kSubtitleY);
    // The box starts at 111, 10 above the first row. The last row is at 121 + 9 * 40 = 481, so a
    // height of text + 380 ends the box 10 below that row's text.
    const int32_t boxHeight = m_rows[0].placeShadow->Height() + 380;
    // The darkening comes before the rows, or it would dim them as well.
    target->MultiplyRect(5, 111, target->Width() - 10, boxHeight, 0.15f, true);
    target->Rect(5, 111, target->Width() - 10, boxHeight, kBlack, false, true, 1.0f);
    for (size_t row = 0; row < kRows; ++row) {
        const Row& cells = m_rows[row];
        const int32_t y = kRowTop + kRowStep * static_cast<int32_t>(row);
        DrawCell(*cells.place, *cells.placeShadow, 15, y);
        DrawCell(*cells.name, *cells.nameShadow, 70, y);
        DrawCell(*cells.time, *cells.timeShadow, 370, y);
    }
    // 131 is the box's top of 111 plus 20, so the time line stands 20 below the box and its
    // cleared patch, 4 higher, does not touch the frame.
    ClearGround(*m_timeLine, *m_timeLineShadow, 10, boxHeight + 131);
    target->BlitKeyed(*m_timeLineShadow, 10, boxHeight + 131, true, KeSurface::KeyColor);
    target->BlitKeyed(*m_timeLine, 10, boxHeight + 131, true, KeSurface::KeyColor);
}

#pragma once

#include "Core/BvAppState.h"
#include "Core/BvMenuDevices.h"
#include "Core/BvMenuScreen.h"
#include "Core/BvScreenPointer.h"
#include "Gameplay/BvResultsLinks.h"
#include "Gameplay/BvScoreEntry.h"
#include "Screen/KeColours.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BvGameLinks;
class KeButtonStyle;
class KeText;
class KeTextStyle;

// What both results screens show alike: a title and a subtitle, ten rows of
// place, name and time in a darkened box, the player's own time under it,
// and the look of their buttons. Filled from outside, drawn by Run; it
// never reads input nor changes screens.
class BvResultsManager : public BvMenuScreen {
public:
    static constexpr size_t kRows = 10;

    // game: the running game (the race, its mode, the duration format and
    // the pulse), which outlives the screen. Without links, those of no front end.
    BvResultsManager(BvGameLinks& game, std::unique_ptr<BvResultsLinks> links, const BvMenuDevices& devices);
    BvResultsManager(const BvResultsManager&) = delete;
    BvResultsManager& operator=(const BvResultsManager&) = delete;
    virtual ~BvResultsManager();

    // "N. name" of the current level, or the Marathon's own title.
    void UpdateTitle();
    // The rows from the table (at most ten shown, fastest first); place is
    // the 1-based row to show green, only when filled after a race (BvAppStateResults),
    // and so is the time line of timeMs.
    void FillTable(std::vector<BvScoreEntry> table, int32_t place, int64_t timeMs);
    // Title, subtitle, box, rows and time line on the devices' target.
    void Run() override;

    // Row r's cells (0-based), and the colour each was filled in.
    const KeText& PlaceCell(size_t row) const { return *m_rows[row].place; }
    const KeText& NameCell(size_t row) const { return *m_rows[row].name; }
    const KeText& TimeCell(size_t row) const { return *m_rows[row].time; }
    uint32_t RowColour(size_t row) const { return m_rows[row].colour; }
    const KeText& Title() const { return *m_title; }
    const KeText& Subtitle() const { return *m_subtitle; }
    const KeText& TimeLine() const { return *m_timeLine; }

    // The screen's calls into the front end (and the race's party calls,
    // through the highscores screen); tests put a recording holder in place.
    void SetLinks(std::unique_ptr<BvResultsLinks> links);
    BvResultsLinks& Links() const { return *m_links; }

protected:
    // Gold, silver and bronze for places 1 to 3, white for the others.
    static uint32_t MedalColour(size_t place);
    // Text of a translation line.
    void SetSubtitle(const std::string& text, bool upperCase = true);
    const KeButtonStyle* ButtonStyle() const { return m_buttonStyle.get(); }
    const KeTextStyle* ButtonLabelStyle() const { return m_buttonLabelStyle.get(); }
    void SetButtonWidth(int32_t width);
    const BvMenuDevices& Devices() const { return m_devices; }

    // The maker's; not owned.
    BvGameLinks& m_game;
    // Hands the mouse to the screen's list once it moved since the last key or pad navigation.
    BvScreenPointer m_pointer;

private:
    // A cell's string in its row's colour with its black copy.
    struct Row {
        std::unique_ptr<KeText> place;
        std::unique_ptr<KeText> placeShadow;
        std::unique_ptr<KeText> name;
        std::unique_ptr<KeText> nameShadow;
        std::unique_ptr<KeText> time;
        std::unique_ptr<KeText> timeShadow;
        uint32_t colour = kWhite;
    };

    void SetRow(size_t row, uint32_t colour, const std::string& place, const std::string& name,
                const std::string& time);
    void SetTimeLine(const std::string& text);
    void ClearGround(const KeText& text, const KeText& shadow, int32_t x, int32_t y) const;
    void DrawCentred(const KeText& text, const KeText& shadow, int32_t y) const;
    void DrawCell(const KeText& cell, const KeText& shadow, int32_t x, int32_t y) const;

    BvMenuDevices m_devices;
    std::unique_ptr<KeText> m_titleShadow;
    std::unique_ptr<KeText> m_title;
    std::unique_ptr<KeText> m_subtitleShadow;
    std::unique_ptr<KeText> m_subtitle;
    std::unique_ptr<KeText> m_timeLine;
    std::unique_ptr<KeText> m_timeLineShadow;
    std::array<Row, kRows> m_rows;
    std::unique_ptr<KeButtonStyle> m_buttonStyle;
    std::unique_ptr<KeTextStyle> m_buttonLabelStyle;
    std::unique_ptr<BvResultsLinks> m_links;
};

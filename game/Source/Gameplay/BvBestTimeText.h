#pragma once

#include "Gameplay/BvScoreEntry.h"

#include <memory>
#include <string>

class BvGameLinks;
class KeText;

// The gold line that names a level's best time, over a black shadow: under
// the race time in the race, and beside the level in the level browser, each
// with its own letter spacing.
class BvBestTimeText {
public:
    enum class Look { Race, Browser };

    explicit BvBestTimeText(Look look);
    BvBestTimeText(const BvBestTimeText&) = delete;
    BvBestTimeText& operator=(const BvBestTimeText&) = delete;
    ~BvBestTimeText();

    // What the line says of a table: its first name and the gold time in the
    // game's format of durations, or BvLine::NoBestTime for an empty table.
    static std::string CaptionOf(const BvScoreTable& table, float goldSeconds, const BvGameLinks& game);

    // Both texts made again with the caption, upper-cased and rendered.
    void Rebuild(const std::string& caption);

    // Null until the first Rebuild.
    const KeText* Text() const { return m_text.get(); }
    const KeText* Shadow() const { return m_shadow.get(); }

private:
    Look m_look;
    std::unique_ptr<KeText> m_text;
    std::unique_ptr<KeText> m_shadow;
};

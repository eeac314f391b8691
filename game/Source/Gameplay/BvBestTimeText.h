#pragma once

#include "Core/KaAppCommander.h"
#include "Gameplay/BvScoreEntry.h"

#include <memory>
#include <string>

class KeText;

// The gold line that names a level's best time, over a black shadow: under
// the race time in the race, and beside the level in the level browser, each
// with its own letter spacing.
class BvBestTimeText : public KaAppCommander {
public:
    enum class Look { Race, Browser };

    explicit BvBestTimeText(Look look);
    BvBestTimeText(const BvBestTimeText&) = delete;
    BvBestTimeText& operator=(const BvBestTimeText&) = delete;
    ~BvBestTimeText();

    // What the line says of a table: its first name and the gold time, or
    // BvLine::NoBestTime for an empty table.
    static std::string CaptionOf(const BvScoreTable& table, float goldSeconds);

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

/*
 * Makes the best-time caption and keeps it as two rendered texts, gold and a heavier black one.
 * CaptionOf needs no object and Rebuild takes any caption, so the two can be used apart.
 */
#include "Gameplay/BvBestTimeText.h"

#include "Core/BvGameLinks.h"
#include "Core/BvLine.h"
#include "Screen/KeColours.h"
#include "Text/KeText.h"

namespace {
constexpr uint32_t kGold = 0xFFD700;
} // namespace

BvBestTimeText::BvBestTimeText(Look look) : m_look(look) {}

// Defaulted here because the header only forward-declares KeText, and unique_ptr needs the full
// type to delete it.
BvBestTimeText::~BvBestTimeText() = default;

std::string BvBestTimeText::CaptionOf(const BvScoreTable& table, float goldSeconds, const BvGameLinks& game)
{
    if (table.empty()) {
        return LineText(BvLine::NoBestTime);
    }
    return table.front().GetName() + " " + game.FormatDuration(goldSeconds);
}

void BvBestTimeText::Rebuild(const std::string& caption)
{
    // The shadow's wider strokes and narrower spacing make both texts advance
    // equally per character.
    const int32_t spacing = m_look == Look::Race ? 2 : 3;
    // Race has spacing 2 here and 1 in the shadow, Browser 3 and 2.
    m_text = std::make_unique<KeText>(
        kGold, KeTextLook{.size = 2, .weight = 2, .letterSpacing = spacing, .upperCase = true}, caption);
    m_shadow = std::make_unique<KeText>(
        kBlack, KeTextLook{.size = 2, .weight = 3, .letterSpacing = spacing - 1, .upperCase = true}, caption);
}

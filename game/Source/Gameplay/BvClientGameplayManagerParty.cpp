// Party play on the race screen: the turn prompt, the party player's skin,
// the finish of a turn into the round's standings and the way out of a party.
#include "Gameplay/BvClientGameplayManager.h"

#include "Core/BvAppState.h"
#include "Core/BvGameLinks.h"
#include "Core/BvGameMode.h"
#include "Core/BvLine.h"
#include "Core/BvPartyMode.h"
#include "Core/BvPopup.h"
#include "Core/BvScreenId.h"
#include "Core/BvScreenSize.h"
#include "Environment/OvEnvironmentManager.h"
#include "Gameplay/BvHighscoresManager.h"
#include "Gameplay/BvPartyResultsManager.h"
#include "Gameplay/BvResultsLinks.h"
#include "Screen/Surface/KeSurface.h"
#include "Text/KeText.h"

#include <algorithm>

namespace {
// What a fitted prompt leaves free at either edge of the screen at the least
// (it keeps off the level's outer cells, a wall in most levels), and between
// its lines.
constexpr int32_t kPromptMargin = 16;
constexpr int32_t kPromptLineGap = 10;

bool Marathon(const BvGameLinks& game)
{
    return game.Session().partyKind == BvPartyMarathon;
}

} // namespace

BvResultsLinks* BvClientGameplayManager::FrontEndLinks() const
{
    const BvHighscoresManager* highscores = m_game.Highscores();
    return highscores != nullptr ? &highscores->Links() : nullptr;
}

void BvClientGameplayManager::ShowPartyTurn()
{
    m_promptShowing = true;
    const BvResultsLinks* links = FrontEndLinks();
    const std::string name = links != nullptr ? links->PartyPlayerName() : std::string();
    const std::string line = LineText(BvLine::IsUp);
    const std::string text = name + " " + line;
    SetCentreStyle(*m_centreShadow, 5, 7, 3, text);
    SetCentreStyle(*m_centreText, 5, 5, 5, text);
    FitPartyTurn(name.size() + 1, line.size());
}

// A long name, or a long translation, would run into the level's outer cells
// on one line: the prompt then takes two, as wide as the longer of the name
// (with its space) and the translation, so that the name ends the first where
// the translation is the shorter. The text and its shadow advance alike, so
// they break at the same places.
void BvClientGameplayManager::FitPartyTurn(size_t nameLength, size_t lineLength)
{
    const KeSurface* target = BackBuffer();
    const int32_t edge = std::max(kPromptMargin, m_map.BlockSize());
    const int32_t room = (target != nullptr ? target->Width() : ScreenWidth) - 2 * edge;
    if (std::max(m_centreText->Width(), m_centreShadow->Width()) <= room) {
        return;
    }
    const int32_t spacing = m_centreText->Style().LetterSpacing();
    const int32_t advance = m_centreText->CellWidth() + spacing;
    // The characters a line of either text holds within the room; one at the least.
    int32_t most = room;
    for (const KeText* text : {m_centreText.get(), m_centreShadow.get()}) {
        const int32_t textSpacing = text->Style().LetterSpacing();
        most = std::min(most, (room + textSpacing) / (text->CellWidth() + textSpacing));
    }
    const auto longest = static_cast<int32_t>(std::max(nameLength, lineLength));
    const int32_t characters = std::clamp(longest, 1, std::max(most, 1));
    for (KeText* text : {m_centreShadow.get(), m_centreText.get()}) {
        // The width of that many characters wraps after them.
        text->Style().MaxWidth(advance * characters - spacing);
        text->Style().LineHeight(kPromptLineGap);
        text->Render();
    }
}

// Also the ghost's pictures: it is drawn after the player in the same frame.
void BvClientGameplayManager::ApplyPartySkin()
{
    if (const BvResultsLinks* links = FrontEndLinks()) {
        ApplySkin(false, links->PartyPlayerSkin());
    }
}

// A Marathon draws its levels from every tour, locked ones too: a level
// raced to its Finish is open afterwards, as it would be had the tour's own
// order led to it, and not left locked behind the one its finish unlocks.
void BvClientGameplayManager::OpenFinishedMarathonLevel()
{
    if (m_game.Session().gameMode != BvGameModeParty || !Marathon(m_game) || !m_map.IsLocked()) {
        return;
    }
    if (!m_map.SetLocked(false)) {
        if (BvPopup* popup = ThePopup()) {
            popup->Show(BvPopup::Notice, false, 0, "", m_map.WriteErrorLine(), LineText(BvLine::Notice));
        }
    }
}

// A time among the level's ten best is kept under the party player's name.
bool BvClientGameplayManager::SavePartyScore()
{
    const BvResultsLinks* links = FrontEndLinks();
    return SaveFinish(links != nullptr ? links->PartyPlayerName() : std::string()).has_value();
}

bool BvClientGameplayManager::RankPartyTurn()
{
    BvResultsLinks* links = FrontEndLinks();
    if (links == nullptr) {
        return false;
    }
    int64_t time = m_finalTime;
    if (Marathon(m_game)) {
        links->AddMarathonLevel(m_finalTime);
        if (links->MarathonPosition() < kMarathonLevels) {
            return false;
        }
        time = links->AccumulatedTime();
    }
    std::vector<BvScoreEntry> standings = links->RoundResults();
    BvPartyResultsManager* screen = links->ShowPartyResults();
    // No row is green until the turn's own entry is in: the level's place is no place in the standings.
    if (screen != nullptr) {
        screen->FillTable(standings, -1, time);
    }
    const int32_t place = RankOfTime(standings, time);
    if (place >= 0) {
        standings = InsertScore(std::move(standings), time, links->PartyPlayerName());
        links->SetRoundResults(standings);
        if (screen != nullptr) {
            screen->FillTable(standings, place, time);
        }
    }
    return true;
}

// A complete turn passes to the next player; Marathon shows the standings at
// once, Versus through the highscores screen's standings button. Within a
// Marathon turn the next level follows at once.
void BvClientGameplayManager::EndPartyTurn(bool turnComplete)
{
    BvResultsLinks* links = FrontEndLinks();
    if (links == nullptr) {
        return;
    }
    if (!turnComplete) {
        m_game.RequestReset(true);
        return;
    }
    links->NextPlayer();
    if (BvPartyResultsManager* screen = links->ShowPartyResults()) {
        screen->RebuildStandings();
    }
    if (Marathon(m_game)) {
        m_game.RequestReset(false);
        links->SetScreen(BvScreenPartyResults);
        m_game.SetAppState(BvAppStateMenus);
    }
}

// Leaving in the middle of a turn: the next visit starts a new round from the first player.
void BvClientGameplayManager::ConfirmPartyExit()
{
    if (BvResultsLinks* links = FrontEndLinks()) {
        links->BuildRandomLevels(false, true);
        links->ResetBrowserMouse();
        links->SetScreen(Marathon(m_game) ? BvScreenParty : BvScreenLevelBrowser);
    }
}

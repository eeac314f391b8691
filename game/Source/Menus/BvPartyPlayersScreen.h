#pragma once

#include "Core/BvActionMenu.h"
#include "Core/BvLine.h"
#include "Core/BvMenuDevices.h"
#include "Core/BvScreenPointer.h"
#include "Gameplay/BvScoreFile.h"
#include "Menus/BvPartyMenu.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BvPartyMenu;
class KeButtonList;
class KeButtonStyle;
class KeForm;
class KeText;
class KeTextInput;
class KeTextStyle;

// The party's player list: a name input and a row of character pictures edit
// one entry at a time, a numbered row for each player the party can hold
// lists the players below, and two
// rows of buttons step through the entries (previous, remove, next) and
// leave, add a player or start. A name is stored as it is typed, so a new
// entry joins the players with its first character.
class BvPartyPlayersScreen {
public:
    // A player's time is kept in the level's score file under the name.
    static constexpr auto kPlayerNameLength = static_cast<int32_t>(BvScoreFile::NameLength);
    // No more rows than players: an empty row would ask for a name it cannot take.
    static constexpr int32_t kRows = BvPartyMenu::kMaxPlayers;
    static constexpr int32_t kRowsPerColumn = 5;
    // Focus rows from top to bottom.
    enum Row : int32_t { NameRow = 0, SkinRow = 1, PlayerRow = 2, BottomRow = 3 };

    BvPartyPlayersScreen(BvPartyMenu* party, const BvMenuDevices& devices);
    BvPartyPlayersScreen(const BvPartyPlayersScreen&) = delete;
    BvPartyPlayersScreen& operator=(const BvPartyPlayersScreen&) = delete;
    ~BvPartyPlayersScreen();

    void Init();
    // The frame while the party menu shows its player list: draws, stores a
    // changed name, then HandleInput.
    void Run();
    void HandleInput();
    // An empty editor and both button rows made anew for the players stored.
    void RebuildButtons();
    void RefreshCaption();
    // The entry at the edited index into the editor; nothing past the players.
    void SelectPlayer();
    // Stores the edited entry, then RebuildButtons.
    void ResetNameInput();
    void BackToMainMenu();
    // The point inside character picture i, only once the mouse leads.
    bool HitPlayer(float x, float y, int32_t i, bool unused) const;

    int32_t EditedIndex() const { return m_editedIndex; }
    int32_t FocusRow() const { return m_focusRow; }
    int32_t SelectedSkin() const { return m_selectedSkin; }
    int32_t HighlightedSkin() const { return m_highlightedSkin; }
    int32_t SkinRowX() const { return m_skinRowX; }
    BvActionMenu& BottomMenu() { return m_menu; }
    BvActionMenu& PlayerMenu() const { return *m_playerRow; }
    KeTextInput& NameInput() const { return *m_nameInput; }
    const KeText& Caption() const { return *m_caption; }
    const KeText& ListRow(int32_t i) const { return *m_rows[static_cast<size_t>(i)]; }

private:
    void BuildTexts();
    void StoreTypedName();
    void FillBottomRow();
    static void Fill(KeButtonList& row, const std::vector<std::string>& labels);
    void DrawSkinRow() const;
    void DrawTexts();
    bool HandleFocusKeys();
    void HandleMouse(float x, float y);
    void HandleButtons(float x, float y);
    void Add();
    void Start();
    void Step(BvLine line);
    void FinishFocus(bool bottomWasActive, bool playerWasActive);
    void FocusName(bool focused);
    void Deactivate();
    std::unique_ptr<KeButtonList> MakeRow(float offsetY) const;
    int32_t SkinCount() const;
    std::string TypedName() const;
    std::string CommittedName() const;

    BvActionMenu m_menu;
    BvPartyMenu* m_party;
    BvMenuDevices m_devices;
    std::unique_ptr<KeText> m_title;
    std::unique_ptr<KeText> m_caption;
    std::unique_ptr<KeText> m_nameLabel;
    std::unique_ptr<KeText> m_skinLabel;
    std::unique_ptr<KeText> m_listLabel;
    std::array<std::unique_ptr<KeText>, kRows> m_rows;
    int32_t m_editedIndex = 0;
    std::unique_ptr<KeTextStyle> m_nameStyle;
    std::unique_ptr<KeForm> m_form;
    std::unique_ptr<KeTextInput> m_nameInput;
    std::unique_ptr<KeTextStyle> m_buttonTextStyle;
    std::unique_ptr<KeButtonStyle> m_buttonStyle;
    int32_t m_skinRowX = 0;
    int32_t m_selectedSkin = 0;
    int32_t m_highlightedSkin = 0;
    BvScreenPointer m_pointer;
    int32_t m_focusRow = NameRow;
    std::unique_ptr<BvActionMenu> m_playerRow;
    std::string m_lastSeenName;
};

/*
 * Lets the player pick a tour and a level, or a shared level of an online user, and then races it,
 * edits it or passes it to another screen. The online view decides which titles and action items
 * appear, and the session's game mode decides how a race starts. m_tourIndex and m_levelIndex hold
 * the choice: a step changes the index first, then calls SelectTour or RefreshPreviews to bring
 * the rest into line. BuildActionMenu and ChooseItem have to agree on the labels, because a chosen
 * item is recognised by its text.
 */
#include "Menus/BvLevelBrowser.h"

#include "App/KeRandom.h"
#include "Audio/KeAudioManager.h"
#include "Core/BvAppState.h"
#include "Core/BvGameLinks.h"
#include "Core/BvGameMode.h"
#include "Core/BvLine.h"
#include "Core/BvMenuStyles.h"
#include "Core/BvOnlineView.h"
#include "Core/BvPartyMode.h"
#include "Core/BvPopup.h"
#include "Core/BvScreenId.h"
#include "Core/BvSession.h"
#include "Environment/CoreEnvironmentManager/BvBlockSize.h"
#include "Environment/OvEnvironmentManager.h"
#include "Forms/KeButton.h"
#include "Forms/KeButtonList.h"
#include "Forms/KeButtonStyle.h"
#include "Gameplay/BvBestTimeText.h"
#include "Gameplay/OvGameplayManager.h"
#include "Menus/BvBrowserLinks.h"
#include "Menus/BvGameModeTitle.h"
#include "Menus/BvMenuManager.h"
#include "Menus/BvPartyMenu.h"
#include "Screen/KeColours.h"
#include "Screen/Surface/KeSurface.h"
#include "Text/KeText.h"
#include "Text/KeTextStyle.h"

namespace {
constexpr float kSoundVolume = 0.8f;
constexpr const char* kDownloadsTour = "DOWNLOADS";
} // namespace

// m_links starts as a plain BvBrowserLinks, so calls through it have an object to go to from the
// start.
BvLevelBrowser::BvLevelBrowser(const BvMenuDevices& devices, BvMenuManager& menus, BvOnlineViewLinks& online)
    : m_menu(devices.input, devices.audio), m_devices(devices), m_menus(menus), m_game(menus.RunningGame()),
      m_online(online), m_links(std::make_unique<BvBrowserLinks>())
{
    Init();
}

BvLevelBrowser::~BvLevelBrowser() = default;

void BvLevelBrowser::Init()
{
    m_tourRowFocused = m_hovered = m_hoveredLastFrame = m_copyPick = m_deleteFailed = false;
    m_tourFocusLatch = false;
    m_centreFocusLatch = true;
    m_levelArrowLatch = m_tourArrowLatch = false;
    m_pointer.Forget();
    m_clip.name = LineText(BvLine::NewLevelName);
    // Starts on the first level of the first tour; a browser that replaces another gets its place
    // back from KeepRunOf.
    m_tourIndex = m_levelIndex = 0;
    m_editItem = m_newLevelItem = nullptr;
    m_caption.reset();
    m_bestTime.reset();
    // True leaves the online view out, so the first heading is that of the game mode.
    RefreshHeading(true);
    m_title = std::make_unique<KeText>(kWhite, KeTextLook{.size = 4, .weight = 2}, LineText(BvLine::ChooseLevel));
    const KeSurface& target = *m_devices.target;
    // Half the target each way, the same size as the area HitCentre tests: 320 by 240 on a target
    // of 640 by 480.
    m_centrePreview = std::make_unique<KeSurface>(static_cast<int32_t>(0.5f * static_cast<float>(target.Width())),
                                                  static_cast<int32_t>(0.5f * static_cast<float>(target.Height())));
    // The width of 10 is only a start, since BuildActionMenu sets 150 and keeps the height.
    m_buttonStyle = MakeMenuButtonStyle(10, 60, -10.0f);
    m_buttonStyle->SetDisabledBackground(kPaleGrey);
    m_buttonStyle->SetDisabledLabelColour(kDarkGrey);
    m_textStyle = MakeWhiteTextStyle(3, 2, 1);
    // The list takes raw pointers to the styles, so both are made before it.
    auto list = std::make_unique<KeButtonList>(m_devices.target, m_buttonStyle.get(), m_textStyle.get());
    list->SetVertical(false);
    list->SetSpacing(10);
    list->SetHorizontalAlign(KeButtonList::AlignCentre);
    list->SetVerticalAlign(KeButtonList::AlignBottom);
    m_menu.SetList(std::move(list));
    RefreshCaption();
}

// ---- Views

bool BvLevelBrowser::IsSharedMode(BvOnlineView view)
{
    // The upload choice counts as shared too, so its title is the user's name and, outside copying
    // and party mode, Back leads from it to the user list.
    return view == BvOnlineViewSharedMaps || view == BvOnlineViewUploadChoice;
}

bool BvLevelBrowser::MySharedLevels() const
{
    // The player's own shared levels are those shown while the chosen user is the session's user.
    return SharedView() && m_online.ChosenUserId() == m_game.Session().userId;
}

BvLevelBrowser::Row BvLevelBrowser::LevelRowKind() const
{
    if (!SharedView()) {
        return Row::Local;
    }
    return MySharedLevels() ? Row::Mine : Row::Other;
}

int32_t BvLevelBrowser::LevelCount() const
{
    const OvEnvironmentManager& environment = Environment();
    // NextLevel takes its upper limit from this count, so the limit changes with the list on show.
    const size_t count = SharedView() ? environment.DownloadedMaps().size() : environment.CurrentTourLevels().size();
    return static_cast<int32_t>(count);
}

void BvLevelBrowser::RefreshTitle()
{
    const bool shared = IsSharedMode(m_online.View());
    SetTitle(shared ? m_links->Username() : LineText(BvLine::ChooseLevel), shared);
}

// A user's name is drawn as it was typed, small letters and all; the titles
// of the language file are capitals, drawn in capitals only.
void BvLevelBrowser::SetTitle(const std::string& text, bool typedName)
{
    m_title->Style().MixedCase(typedName);
    m_title->SetText(text, false);
    m_title->Render();
}

void BvLevelBrowser::RefreshHeading(bool byGameModeOnly)
{
    std::string text;
    // Taking the view as none sends the choice below to the game mode's title.
    const BvOnlineView view = byGameModeOnly ? BvOnlineViewNone : m_online.View();
    if (view == BvOnlineViewSharedMaps) {
        text = LineText(BvLine::SharedLevels);
    } else if (view == BvOnlineViewUploadChoice) {
        text = LineText(BvLine::MyLevels);
    } else {
        text = GameModeTitle(m_game.Session());
    }
    m_heading = std::make_unique<KeText>(kWhite, KeTextLook{.size = 6, .weight = 4, .letterSpacing = 2}, text);
}

void BvLevelBrowser::BuildActionMenu()
{
    KeButtonList& list = *m_menu.List();
    list.Clear();
    // These point at buttons of the list just cleared. An item the new menu lacks has to stay
    // null, as the test further down relies on it.
    m_editItem = m_newLevelItem = m_scoresItem = nullptr;
    m_buttonStyle->SetSize(150, m_buttonStyle->Height());
    // While a level is being picked to copy, the menu stays empty.
    if (!m_copyPick) {
        std::vector<BvLine> lines;
        const BvOnlineView view = m_online.View();
        const BvSession& session = m_game.Session();
        if (view == BvOnlineViewSharedMaps) {
            lines = {BvLine::Back, BvLine::Scores, BvLine::SaveShared, BvLine::PlayTitle};
        } else if (view == BvOnlineViewUploadChoice) {
            lines = {BvLine::Back, BvLine::Scores, BvLine::Upload, BvLine::Uploaded};
        } else if (session.gameMode == BvGameModeParty && session.partyKind == BvPartyVersus) {
            // A versus party can only go back, while marathon falls through to the full local menu
            // with edit and new.
            lines = {BvLine::Back};
        } else {
            lines = {BvLine::Back, BvLine::Edit, BvLine::Scores, BvLine::New};
        }
        for (const BvLine line : lines) {
            KeButton* button = list.AddButton(nullptr, nullptr, LineText(line));
            if (line == BvLine::Edit) {
                m_editItem = button;
            } else if (line == BvLine::New) {
                m_newLevelItem = button;
            } else if (line == BvLine::Scores) {
                m_scoresItem = button;
            }
        }
    }
    list.Finalize();
    list.SetActive(false);
    m_tourRowFocused = false;
    // Without a level editor there is nothing to open them in.
    for (KeButton* item : {m_editItem, m_newLevelItem}) {
        if (item != nullptr && !m_links->EditorExists()) {
            item->SetEnabled(false);
        }
    }
    // A fresh menu shows NEW and SCORES as the current tour allows from its first frame.
    RefreshNewLevelItem();
    RefreshLevelItems();
}

// Carries the place and the clip over from the browser being replaced. It has to follow
// construction, as Init sets both indices to 0, and it refreshes no previews itself.
void BvLevelBrowser::KeepRunOf(const BvLevelBrowser& old)
{
    m_tourIndex = old.m_tourIndex;
    m_levelIndex = old.m_levelIndex;
    m_clip = old.m_clip;
}

// ---- Action items

void BvLevelBrowser::ChooseItem()
{
    const BvOnlineView view = m_online.View();
    // The items are tested in turn by translated label and the first match wins, so two labels
    // with the same text in one menu could not be told apart.
    if (m_menu.WasItemChosen(LineText(BvLine::Back))) {
        // In BvGameModeNetwork and BvGameModeRandomLevels too the item does what Escape does.
        Back();
    } else if (m_menu.WasItemChosen(LineText(BvLine::Edit))) {
        OpenEditor(m_game);
    } else if (m_menu.WasItemChosen(LineText(BvLine::Scores))) {
        m_links->OpenHighscores(IsSharedMode(m_online.View()), m_online.View());
    } else if (m_menu.WasItemChosen(LineText(BvLine::New))) {
        NewLevel();
    } else if (m_menu.WasItemChosen(LineText(BvLine::SaveShared))) {
        ShowSavedNotice(SaveSharedMapToDownloads());
    } else if (view == BvOnlineViewSharedMaps && m_menu.WasItemChosen(LineText(BvLine::PlayTitle))) {
        ToDownloadsTour();
    } else if (m_menu.WasItemChosen(LineText(BvLine::Upload))) {
        UploadSelectedLevel();
    } else if (m_menu.WasItemChosen(LineText(BvLine::Uploaded))) {
        // The user is chosen before the view changes, so the shared levels open with the player's
        // own user already set.
        m_online.SelectMyUser();
        m_online.SetView(BvOnlineViewSharedMaps);
    }
}

void BvLevelBrowser::Back()
{
    BvGameLinks& game = m_game;
    // The order decides: an unfinished copy goes back to the editor in any game mode, and a party
    // goes to its own screen whatever the online view.
    if (m_copyPick) {
        SetBusy(false);
        // The pick is given up, so the backup map is restored before the editor becomes the
        // current state again.
        m_links->RestoreBackupMap();
        ReturnToEditor();
    } else if (game.Session().gameMode == BvGameModeParty) {
        m_menus.SetCurrentScreen(BvScreenParty);
    } else if (!IsSharedMode(m_online.View())) {
        m_menus.ResetMouse();
        m_menus.SetCurrentScreen(BvScreenMainMenu);
    } else {
        m_online.SetView(BvOnlineViewUserList);
    }
}

void BvLevelBrowser::ReturnToEditor()
{
    m_game.SetAppState(BvAppStateLevelEditor);
}

// The shared level on show raced from the Downloads tour, where every level
// that is raced lives: saved there first unless a copy of it is there already
// (the same level id), so that PLAY never opens a Downloads tour without it.
void BvLevelBrowser::ToDownloadsTour()
{
    OvEnvironmentManager& environment = Environment();
    const int32_t tour = DownloadsTour();
    // Read before the tour and the previews change, while the environment still holds the shared
    // level.
    const std::string id = environment.LevelId();
    int32_t level = tour >= 0 && ShowsLevel() ? LevelWithId(tour, id) : -1;
    if (level < 0) {
        // The level can be missing because there is no tour, no level on show or no copy yet. Only
        // the last case gets as far as saving; the others, like a failed save, end with the notice
        // and leave the view alone.
        if (tour < 0 || !ShowsLevel() || !SaveSharedMapToDownloads()) {
            ShowSavedNotice(false);
            return;
        }
        // The first search found nothing, so the tour is searched again now that the level is
        // saved.
        level = LevelWithId(tour, id);
    }
    m_menus.StartTourPlay();
    m_online.SetView(BvOnlineViewMenu);
    m_tourIndex = tour;
    // The tour has to be selected before its levels are counted, because CurrentTourLevels reads
    // the current one.
    environment.SelectTour(m_tourIndex);
    // A level without an id is not found even after the save, so the last one is taken: index 11
    // in a tour of 12.
    m_levelIndex = level >= 0 ? level : static_cast<int32_t>(environment.CurrentTourLevels().size()) - 1;
    RefreshPreviews();
    ChooseLevel();
}

int32_t BvLevelBrowser::DownloadsTour() const
{
    const OvEnvironmentManager& environment = Environment();
    for (int32_t tour = 0; tour < environment.TourCount(); ++tour) {
        const BvTourEntry entry = environment.GetTour(tour);
        // The name alone is not enough: a tour that is also called DOWNLOADS but is not fixed is
        // passed over.
        if (entry.name == kDownloadsTour && entry.fixed) {
            return tour;
        }
    }
    return -1;
}

// A level without an id is never taken for another.
int32_t BvLevelBrowser::LevelWithId(int32_t tour, const std::string& id) const
{
    OvEnvironmentManager& environment = Environment();
    if (id.empty()) {
        return -1;
    }
    // Properties are read with the searched tour selected, so the tour on show is remembered here
    // and selected again before returning.
    const int32_t shown = environment.CurrentTour();
    environment.SelectTour(tour);
    const std::vector<std::string> levels = environment.CurrentTourLevels();
    int32_t found = -1;
    // The first match ends the loop through its condition. Returning from inside it would skip the
    // restore below and leave the wrong tour selected.
    for (size_t level = 0; level < levels.size() && found < 0; ++level) {
        if (environment.GetMapProperty('u', levels[level]) == id) {
            found = static_cast<int32_t>(level);
        }
    }
    environment.SelectTour(shown);
    return found;
}

void BvLevelBrowser::ShowSavedNotice(bool saved) const
{
    BvPopup* popup = ThePopup();
    if (saved) {
        popup->Show(BvPopup::Notice, false, 0, "", LineText(BvLine::SavedInDownloads), LineText(BvLine::Notice));
    } else {
        popup->Show(BvPopup::Notice, false, 0, "", LineText(BvLine::SomethingWentWrong), "");
    }
}

// ---- Steps

void BvLevelBrowser::Play(const char* sound) const
{
    // Without an audio manager the browser is silent and otherwise works the same.
    if (m_devices.audio != nullptr) {
        m_devices.audio->PlaySingle(sound, {.volume = kSoundVolume});
    }
}

void BvLevelBrowser::PlayClick() const
{
    Play("Click");
}

void BvLevelBrowser::NextLevel()
{
    // As unsigned numbers, an index of -1 steps to 0 if there is a level, and anything lower turns
    // huge and is refused. With 5 levels, index 4 stays, since 5 is not below 5; an empty list
    // refuses every step.
    if (static_cast<uint32_t>(m_levelIndex + 1) < static_cast<uint32_t>(LevelCount())) {
        PlayClick();
        ++m_levelIndex;
        RefreshPreviews();
    }
}

void BvLevelBrowser::PreviousLevel()
{
    if (m_levelIndex > 0) {
        PlayClick();
        --m_levelIndex;
        RefreshPreviews();
    }
}

void BvLevelBrowser::NextTour()
{
    // At the last tour nothing happens, not even the click.
    if (m_tourIndex + 1 < Environment().TourCount()) {
        PlayClick();
        ++m_tourIndex;
        SelectTour();
    }
}

void BvLevelBrowser::PreviousTour()
{
    if (m_tourIndex > 0) {
        PlayClick();
        --m_tourIndex;
        SelectTour();
    }
}

bool BvLevelBrowser::HitCentre(float x, float y, bool requireMouseMovement) const
{
    const auto w = static_cast<float>(m_devices.target->Width());
    const auto h = static_cast<float>(m_devices.target->Height());
    // The middle half each way, edges included: on 640 by 480, x from 160 to 480 and y from 120 to
    // 360. With requireMouseMovement false, a pointer that is not in mouse mode counts too.
    return (!requireMouseMovement || m_pointer.MouseMode()) && x >= 0.25f * w && x <= 0.75f * w && y >= 0.25f * h &&
           y <= 0.75f * h;
}

// ---- Helpers

OvEnvironmentManager& BvLevelBrowser::Environment() const
{
    return *m_game.Environment();
}

// ---- Launchers

bool BvLevelBrowser::StartSession(bool replay)
{
    BvGameLinks& game = m_game;
    game.SetAppState(BvAppStateRace);
    switch (game.Session().gameMode) {
    case BvGameModeNormal:
        game.ReplaceGameplay();
        // Gameplay is asked for again after ReplaceGameplay, since a pointer taken before it would
        // belong to the old manager. The first argument is true for a new race and false for a
        // replay.
        game.Gameplay()->StartRace(!replay, true);
        break;
    case BvGameModeRandomLevels: StartRandomLevel(replay); break;
    case BvGameModeParty:
        game.Environment()->SetCameraZoom(OvEnvironmentManager::kIntroZoom);
        game.ReplaceGameplay();
        // Only a party's turn decides its own result; the other modes return true.
        return m_menus.PartyMenu().StartTurn(*this, replay);
    default:
        // A network race is started by the multiplayer client itself; should
        // anything come here, it races on a fresh manager, never a deleted one.
        game.ReplaceGameplay();
        game.Gameplay()->StartRace(false, true);
        break;
    }
    return true;
}

// One time in three a new level takes the other size; a replay races the
// level the environment holds, as it is.
void BvLevelBrowser::StartRandomLevel(bool replay)
{
    OvEnvironmentManager& environment = *m_game.Environment();
    if (!replay) {
        if (KeRand() % 3 == 0) {
            // The size is changed before GenerateLevel, so that the level is made at the size it
            // will be raced at.
            environment.SetBlockSize(OtherBlockSize(environment.BlockSize()));
        }
        environment.GenerateLevel();
        // A generated level is nobody's: it has no name (so no tutorial rules)
        // and none of the last level's blocks in the 2D background.
        environment.AssignLevelName("");
        environment.SetMapChanged(true);
    }
    // The manager is replaced only once the environment holds the level to race, whether newly
    // generated or kept for a replay.
    m_game.ReplaceGameplay();
    m_game.Gameplay()->StartRace(false, true);
}

void BvLevelBrowser::OpenEditor(BvGameLinks& game)
{
    // The editor's camera and its first pick picture need both.
    game.Environment()->UpdateProjection();
    game.Environment()->SetMapChanged(true);
    // The state changes last, so the editor starts with the projection already updated and the map
    // marked as changed.
    game.SetAppState(BvAppStateLevelEditor);
}

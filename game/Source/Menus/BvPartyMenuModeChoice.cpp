// The party menu's frame and its mode choice: the Versus and Marathon
// pictures side by side, the chosen one framed, its name and description in
// a dark panel below, and a back button that takes the focus with Down.
#include "Core/BvGameLinks.h"
#include "Core/BvInputActions.h"
#include "Core/BvLine.h"
#include "Core/BvMenuStyles.h"
#include "Core/BvPartyMode.h"
#include "Core/BvScreenId.h"
#include "Forms/KeButtonList.h"
#include "Forms/KeButtonStyle.h"
#include "Input/KeInput.h"
#include "Menus/BvLevelBrowser.h"
#include "Menus/BvMenuManager.h"
#include "Menus/BvPartyMapSizeScreen.h"
#include "Menus/BvPartyMenu.h"
#include "Menus/BvPartyPlayersScreen.h"
#include "Screen/KeColours.h"
#include "Screen/Surface/KeImage.h"
#include "Text/KeText.h"
#include "Text/KeTextStyle.h"

#include <string>

namespace {
// Both wrapped texts share this limit, so a long description breaks into further lines instead of
// running on across the panel.
constexpr int32_t kTextWidth = 500;
constexpr int32_t kModePanelHeight = 150;

// Returns an empty text; RefreshModeTexts gives it its words. A lineHeight of 0 leaves the style's
// own line height alone, as the one-line mode title wants.
std::unique_ptr<KeText> WrappedText(int32_t size, int32_t weight, int32_t lineHeight)
{
    KeTextStyle style;
    style.Size(size);
    style.Colour(kWhite);
    style.Weight(weight);
    style.LetterSpacing(1);
    style.MixedCase(true);
    style.MaxWidth(kTextWidth);
    if (lineHeight > 0) {
        style.LineHeight(lineHeight);
    }
    return std::make_unique<KeText>(KeText::FromStyle(&style, false, ""));
}
} // namespace

// Puts the menu back to its first state, so it can run again for a new party. The view starts at
// the player list; the mode choice built here is shown once m_view changes to ModeChoice.
void BvPartyMenu::Init()
{
    m_view = BvPartyView::PlayerList;
    m_chosenMode = BvPartyVersus;
    m_currentPlayer = 0;
    m_roundInProgress = false;
    m_title = std::make_unique<KeText>(kWhite, KeTextLook{.size = 6, .weight = 4}, LineText(BvLine::Party));
    m_subtitle = std::make_unique<KeText>(kWhite, KeTextLook{.size = 4, .weight = 2}, LineText(BvLine::ChooseMode));
    m_versusPicture = std::make_unique<KeImage>(nullptr, 0, 0, nullptr, "Assets/Party/Versus.png");
    m_marathonPicture = std::make_unique<KeImage>(nullptr, 0, 0, nullptr, "Assets/Party/Marathon.png");
    const auto w = static_cast<float>(m_devices.target->Width());
    const auto h = static_cast<float>(m_devices.target->Height());
    // Versus starts 50 pixels left of the quarter line and Marathon ends 50 pixels right of the
    // three-quarter line, which leaves equal margins. On a target 800 wide Versus begins at 150
    // and Marathon ends at 650.
    m_versusX = 0.25f * w - 50.0f;
    m_versusY = 0.25f * h;
    m_marathonX = 0.75f * w + 50.0f - static_cast<float>(kModePictureSize);
    m_marathonY = 0.25f * h;
    m_modeTitle = WrappedText(3, 2, 0);
    m_modeDescription = WrappedText(2, 1, 4);
    // Needs m_chosenMode and both wrapped texts, so it comes after them.
    RefreshModeTexts();
    m_buttonStyle = MakeMenuButtonStyle(200, 60, -10.0f);
    m_buttonTextStyle = MakeWhiteTextStyle(3, 2, 1);
    m_menu.SetList(
        MakeAccountMenu(m_devices.target, m_buttonStyle.get(), m_buttonTextStyle.get(), {LineText(BvLine::Back)}));
    // Run makes both screens anew when it finds them gone. Until then SizeAllowed sees no map size
    // screen and falls back on its starting sizes.
    m_playersScreen.reset();
    m_mapSizeScreen.reset();
    Reset();
}

void BvPartyMenu::RefreshModeTexts()
{
    const bool versus = m_chosenMode == BvPartyVersus;
    m_modeTitle->SetText(LineText(versus ? BvLine::Versus : BvLine::Marathon), false);
    m_modeTitle->Render();
    m_modeDescription->SetText(LineText(versus ? BvLine::VersusDescription : BvLine::MarathonDescription), false);
    m_modeDescription->Render();
}

// Hovering passes true for requireMouseMode, so a pointer at rest cannot undo a choice made by
// key; clicks pass false and count at once. The edges belong to the picture: with left at 150, x =
// 150 is a hit and 149 is not. Any mode but Versus is tested against the Marathon picture.
bool BvPartyMenu::HitModePicture(float x, float y, int32_t mode, bool requireMouseMode) const
{
    if (requireMouseMode && !m_pointer.MouseMode()) {
        return false;
    }
    const float left = mode == BvPartyVersus ? m_versusX : m_marathonX;
    const float top = mode == BvPartyVersus ? m_versusY : m_marathonY;
    const auto size = static_cast<float>(kModePictureSize);
    return x >= left && x <= left + size && y >= top && y <= top + size;
}

// The frame of BvScreenParty.
void BvPartyMenu::Run()
{
    m_pointer.ClearOver();
    if (!m_playersScreen) {
        m_playersScreen = std::make_unique<BvPartyPlayersScreen>(this, m_devices);
        m_playersScreen->Init();
    }
    if (!m_mapSizeScreen) {
        m_mapSizeScreen = std::make_unique<BvPartyMapSizeScreen>(this, m_devices);
        m_mapSizeScreen->Init();
    }
    m_devices.target->MultiplyAll(0.15f);
    // The two other views draw and take input themselves. Returning here keeps this menu's back
    // button and keys from acting on the same frame.
    switch (m_view) {
    case BvPartyView::MapSizes: m_mapSizeScreen->Run(); return;
    case BvPartyView::PlayerList: m_playersScreen->Run(); return;
    case BvPartyView::ModeChoice: break;
    }
    // Input comes after the drawing, so a newly chosen mode shows its frame and texts from the
    // next frame on.
    DrawModeChoice();
    m_menu.List()->UpdateAndDraw(m_devices.screen, m_devices.audio, false);
    HandleModeInput();
}

void BvPartyMenu::DrawModeChoice()
{
    KeSurface& target = *m_devices.target;
    BlitCentred(target, *m_title, 30, false);
    BlitCentred(target, *m_subtitle, 70, false);
    // White while the back button has the focus, red while the pictures have it.
    const uint32_t frame = m_menu.List()->IsActive() ? kWhite : kRed;
    const bool versus = m_chosenMode == BvPartyVersus;
    const auto x = static_cast<int32_t>(versus ? m_versusX : m_marathonX);
    const auto y = static_cast<int32_t>(versus ? m_versusY : m_marathonY);
    // The two rectangles lie two and three pixels outside the picture and together make the
    // thicker frame.
    target.Rect(x - 2, y - 2, kModePictureSize + 4, kModePictureSize + 4, frame, false, false, 1.0f);
    target.Rect(x - 3, y - 3, kModePictureSize + 6, kModePictureSize + 6, frame, false, false, 1.0f);
    target.BlitKeyed(*m_versusPicture, static_cast<int32_t>(m_versusX), static_cast<int32_t>(m_versusY), false,
                     KeSurface::KeyColor);
    target.BlitKeyed(*m_marathonPicture, static_cast<int32_t>(m_marathonX), static_cast<int32_t>(m_marathonY), false,
                     KeSurface::KeyColor);
    // The panel starts 80 pixels left of the Versus picture and keeps nearly the same margin on
    // the right. At a width of 800 it starts at 70 and is 800 - 140 - 1 = 659 wide. It is darkened
    // before the texts are drawn, so they keep their full white.
    const auto panelX = static_cast<int32_t>(m_versusX - 80.0f);
    const auto panelY = static_cast<int32_t>(0.6f * static_cast<float>(target.Height()));
    target.MultiplyRect(panelX, panelY, target.Width() - 2 * panelX - 1, kModePanelHeight, 0.5f, false);
    target.BlitKeyed(*m_modeTitle, panelX + 20, panelY + 20, false, KeSurface::KeyColor);
    target.BlitKeyed(*m_modeDescription, panelX + 20, panelY + 50, false, KeSurface::KeyColor);
}

void BvPartyMenu::HandleModeInput()
{
    const KeInput* input = m_devices.input;
    // Without an input the point is -1, -1, which lies above both pictures and so hits neither.
    const float x = input != nullptr ? static_cast<float>(input->MouseX()) : -1.0f;
    const float y = input != nullptr ? static_cast<float>(input->MouseY()) : -1.0f;
    // Keys go first: ending mouse mode here keeps the hover test below from choosing the picture
    // under a resting pointer again.
    if (HandleModeKeys(x, y)) {
        m_pointer.EndMouseMode();
    }
    KeButtonList& back = *m_menu.List();
    m_pointer.Track(back, input);
    const BvInputActions* actions = m_game.InputActions();
    if (m_menu.WasItemChosen(LineText(BvLine::Back)) || (actions != nullptr && actions->Back())) {
        back.SetActive(false);
        m_view = BvPartyView::PlayerList;
    } else {
        // Hovering takes the focus from the back button and chooses the mode, but does not start
        // it; that needs a click or a confirm in HandleModeKeys.
        for (const int32_t mode : {BvPartyVersus, BvPartyMarathon}) {
            if (HitModePicture(x, y, mode, true)) {
                back.SetActive(false);
                SetChosenMode(mode);
                m_pointer.SetOver();
                break;
            }
        }
    }
    m_pointer.UpdateCursor();
}

// The first key or pad action that applies, or a click on a picture; true when one acted.
bool BvPartyMenu::HandleModeKeys(float x, float y)
{
    const BvInputActions* actions = m_game.InputActions();
    KeButtonList& back = *m_menu.List();
    const bool click = m_devices.input != nullptr && m_devices.input->WasClicked(KeInput::MouseLeft);
    const bool overVersus = click && HitModePicture(x, y, BvPartyVersus, false);
    const bool overMarathon = click && HitModePicture(x, y, BvPartyMarathon, false);
    const bool confirm = actions != nullptr && actions->Confirm();
    if (actions != nullptr && actions->Up()) {
        back.SetActive(false);
        return true;
    }
    if (actions != nullptr && actions->Down()) {
        back.SetActive(true);
        return true;
    }
    // While the back button has the focus, its own keys choose it.
    if (back.IsActive()) {
        // A click on a picture is passed over here too; in mouse mode the hover test has to take
        // the focus back first.
        return false;
    }
    // Stepping by one relies on Marathon's value following directly on Versus's. At either end the
    // key falls through, so a confirm in the same frame still counts.
    if (actions != nullptr && actions->Left() && m_chosenMode > BvPartyVersus) {
        SetChosenMode(m_chosenMode - 1);
    } else if (actions != nullptr && actions->Right() && m_chosenMode < BvPartyMarathon) {
        SetChosenMode(m_chosenMode + 1);
    } else if (confirm || overVersus || overMarathon) {
        back.SetActive(false);
        // A click starts the picture under the pointer, whatever mode is chosen; a confirm starts
        // the chosen one. What remains for the else branch is Marathon.
        if ((confirm && m_chosenMode == BvPartyVersus) || overVersus) {
            ChooseVersus();
        } else {
            m_game.Session().partyKind = BvPartyMarathon;
            m_view = BvPartyView::MapSizes;
        }
    } else {
        return false;
    }
    return true;
}

// Versus goes on to the level browser, where Marathon stays in this menu for its map sizes.
// StartTurn later reads partyKind to tell the two apart.
void BvPartyMenu::ChooseVersus()
{
    m_game.Session().partyKind = BvPartyVersus;
    BvLevelBrowser& browser = *m_owner->LevelBrowser();
    browser.RefreshHeading(false);
    browser.ResetMouse();
    browser.BuildActionMenu();
    m_owner->SetCurrentScreen(BvScreenLevelBrowser);
}

// Changes the mode and its texts together, since DrawModeChoice only copies the texts already
// rendered. The value is not checked; callers pass one of the two modes.
void BvPartyMenu::SetChosenMode(int32_t mode)
{
    m_chosenMode = mode;
    RefreshModeTexts();
}

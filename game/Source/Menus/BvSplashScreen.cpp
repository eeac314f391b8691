/*
 * Draws a centred logo with a pulsing line of text over its shadow, and moves on to the main menu
 * on a key, a click or a timeout. Init has to come before the first Run, as it makes the images
 * Run draws and starts the clock. Each Run draws first and then lets Update decide whether to
 * leave.
 */
#include "Menus/BvSplashScreen.h"

#include "App/KeUtilities.h"
#include "Core/BvGameLinks.h"
#include "Core/BvLine.h"
#include "Core/BvScreenId.h"
#include "Core/BvTranslationTable.h"
#include "Input/KeInput.h"
#include "Input/KeKey.h"
#include "Menus/BvMenuManager.h"
#include "Menus/BvUiContainer.h"
#include "Screen/KeColours.h"
#include "Screen/KeScreen.h"
#include "Screen/Surface/KeImage.h"
#include "Text/KeText.h"

BvSplashScreen::BvSplashScreen(BvGameLinks* game, const BvMenuDevices& devices) : m_game(game), m_devices(devices) {}

// Defined here, where KeImage and KeText are complete types; the header only declares them, and
// their unique_ptr members need the full types to delete them.
BvSplashScreen::~BvSplashScreen() = default;

void BvSplashScreen::Init()
{
    const KeSurface& target = *m_devices.target;
    m_logo = std::make_unique<KeImage>(nullptr, 0, 0, nullptr, "Assets/Logo.png");
    // Half the target less half the logo: a 400 wide logo on a 1280 wide target starts at 640 -
    // 200 = 440.
    m_logoX = static_cast<float>(target.Width() / 2 - m_logo->Width() / 2);
    m_logoY = static_cast<float>(target.Height() / 2 - m_logo->Height() / 2);
    const std::string line = m_game->Translations()->GetTranslation(BvLine::PressSpace);
    // Both advance 18 pixels a character, so the bolder black copy lies under
    // the white text letter by letter.
    m_textShadow = std::make_unique<KeText>(kBlack, KeTextLook{.size = 3, .weight = 5, .upperCase = true}, line);
    m_text = std::make_unique<KeText>(kWhite, KeTextLook{.size = 3, .weight = 3, .letterSpacing = 3, .upperCase = true},
                                      line);
    KeScreen::SetCursorMode(KeCursorHand);
    m_textX = static_cast<float>(target.Width()) * 0.5f - 1.0f;
    m_textY = static_cast<float>(target.Height()) * 0.75f;
    // The timeout counts from here, not from the constructor.
    m_startTime = GetMilliseconds();
}

void BvSplashScreen::Run()
{
    KeSurface& target = *m_devices.target;
    target.BlitKeyed(*m_logo, static_cast<int32_t>(m_logoX), static_cast<int32_t>(m_logoY), false, KeSurface::KeyColor);
    // One alpha serves both texts, so the shadow fades in step with the letters.
    const float alpha = m_game->PulseAlpha();
    const auto x = static_cast<int32_t>(m_textX);
    const auto y = static_cast<int32_t>(m_textY);
    target.Blit(*m_textShadow, x, y, false, KeSurface::KeyColor, 1.0f, alpha, true);
    target.Blit(*m_text, x, y, false, KeSurface::KeyColor, 1.0f, alpha, true);
    Update();
}

// The pad does not end the splash; Escape quits the game (the coordinator's frame).
void BvSplashScreen::Update()
{
    const KeInput* input = m_devices.input;
    const bool pressed =
        input != nullptr && (input->WasPressed(KeKey::Space) || input->WasPressed(KeKey::Return) ||
                             input->WasPressed(KeKey::KeypadEnter) || input->WasClicked(KeInput::MouseLeft));
    // At 5999 ms the splash stays, at 6000 it ends. Without an input device this is the only way
    // out.
    if (!pressed && GetMilliseconds() - m_startTime < kTimeoutMs) {
        return;
    }
    // Init set the hand cursor, so the arrow is put back before the menu takes over.
    KeScreen::SetCursorMode(KeCursorArrow);
    m_game->UiContainer()->MenuManager()->SetCurrentScreen(BvScreenMainMenu);
}

/*
 * Plays one long session through the whole game by key presses: to the level browser, into the
 * tour editor, where a tour is made, named and saved, and back. The steps depend on each other,
 * since each key acts on the screen and focus the one before it left, so the ASSERTs along the way
 * stop the run where it leaves the path. At the end the new tour is looked for in the browser, in
 * the environment, on disk and in the drawn banner.
 */
#include "Menus/BvTourEditor.h"

#include "Core/BvLine.h"
#include "Core/BvPopup.h"
#include "Core/BvScreenId.h"
#include "Core/BvTranslationTable.h"
#include "Environment/OvEnvironmentManager.h"
#include "Forms/KeTextInput.h"
#include "LevelBrowserFixture.h"
#include "Menus/BvLevelBrowser.h"
#include "Menus/BvMenuManager.h"
#include "Menus/BvUiContainer.h"
#include "Screen/KeScreen.h"
#include "Support/TestEnvironment.h"
#include "Text/KeText.h"
#include "game/Core/GameOnScreen.h"
#include "game/Environment/RendererTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class BvTourEditorOnScreen : public gametest::GameOnScreen {
protected:
    BvTourEditorOnScreen()
    {
        m_shippedMaps = true;
        m_fixedFrameTime = 1.0f / 64.0f;
    }

    BvMenuManager& Menus() { return *m_coordinator->UiContainer()->MenuManager(); }
    BvTourEditor& Editor() { return *Menus().TourEditor(); }

    // A frame with the key down, then one with it up again.
    void Tap(KeKey key)
    {
        // The frame with the key up is what makes a second Tap of the same key a new press and not
        // one long hold.
        Frame({key});
        Frame();
    }

    // Up or Down until the editor's focus is on that row.
    void FocusRow(int32_t row)
    {
        // The rows run from 0, the banner, to 5, the buttons, so five steps reach any of them. The
        // limit of six keeps a focus that is stuck from looping for ever, and the ASSERT then
        // reports it.
        for (int i = 0; i < 6 && Editor().FocusRow() != row; ++i) {
            Tap(Editor().FocusRow() < row ? KeKey::Down : KeKey::Up);
        }
        ASSERT_EQ(Editor().FocusRow(), row);
    }
};

} // namespace

TEST_F(BvTourEditorOnScreen, ANewTourNamedAndSavedShowsInTheBrowserAndHasItsFolder)
{
    Tap(KeKey::Return);
    ASSERT_EQ(Menus().CurrentScreen(), BvScreenMainMenu);
    Tap(KeKey::Return);
    ASSERT_EQ(Menus().CurrentScreen(), BvScreenLevelBrowser);
    Tap(KeKey::Up);
    Tap(KeKey::Up);
    Tap(KeKey::Return);
    ASSERT_EQ(Menus().CurrentScreen(), BvScreenTourEditor);
    // The shipped tours are not editable: the focus passes to the buttons.
    EXPECT_FALSE(Editor().NameInput().IsEnabled());
    // Taken before New is pressed, because a new tour goes to the end: with 3 tours it gets index
    // 3, and the banner counts it as number 4.
    const int32_t tours = m_coordinator->Environment()->TourCount();

    // New is the last button: one step left of Back.
    FocusRow(BvTourEditor::RowMenu);
    Tap(KeKey::Left);
    Tap(KeKey::Return);
    ASSERT_EQ(m_coordinator->Environment()->TourCount(), tours + 1);
    FocusRow(BvTourEditor::RowName);
    Tap(KeKey::End);
    // The length is read once, before the first Backspace, so the shrinking text does not cut the
    // loop short. End comes first because Backspace removes what is left of the caret.
    for (size_t i = Editor().NameInput().Text().size(); i > 0; --i) {
        Tap(KeKey::Backspace);
    }
    for (const KeKey key : {KeKey::M, KeKey::Y, KeKey::Space, KeKey::T, KeKey::O, KeKey::U, KeKey::R}) {
        Tap(key);
    }
    ASSERT_EQ(Editor().NameInput().Text(), "my tour");
    // Save is right of Back, which a refresh selects.
    FocusRow(BvTourEditor::RowMenu);
    Tap(KeKey::Right);
    Tap(KeKey::Return);
    BvPopup& popup = *m_coordinator->UiContainer()->Popup();
    ASSERT_TRUE(popup.IsActive());
    EXPECT_EQ(popup.MessageText()->Text(),
              KeText::UpperCase(m_coordinator->Translations()->GetTranslation(BvLine::TourSaved)));
    Tap(KeKey::Return);
    EXPECT_FALSE(popup.IsActive());
    Tap(KeKey::Escape);
    ASSERT_EQ(Menus().CurrentScreen(), BvScreenLevelBrowser);
    Frame();
    rendertest::WritePng(*m_app->Screen(), std::string(BLINKVALE_DATA_DIR) + "/../MenuScreens/GameNewTour.png");

    const OvEnvironmentManager& environment = *m_coordinator->Environment();
    EXPECT_EQ(Menus().LevelBrowser()->TourIndex(), tours);
    EXPECT_EQ(environment.CurrentTour(), tours);
    EXPECT_EQ(environment.GetTour(tours).name, "my tour");
    const std::string folder = environment.CurrentTourFolder();
    EXPECT_TRUE(std::filesystem::is_regular_file(testenv::UserDataFolder() / "Maps" / folder / "tour.dat")) << folder;
    // The banner's white caption.
    const KeText caption(0xFFFFFF, {.size = 3, .weight = 2, .letterSpacing = 2},
                         std::to_string(tours + 1) + ". MY TOUR");
    // The caption is centred on x 320, so its left edge lies half its width before that.
    const auto left = static_cast<int32_t>(320.0f - 0.5f * static_cast<float>(caption.Width()));
    EXPECT_TRUE(browsertest::Shows(*m_app->Screen(), left, static_cast<int32_t>(0.18f * 640.0f + 3.0f), caption));
}

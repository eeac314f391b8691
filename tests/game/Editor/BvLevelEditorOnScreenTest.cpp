#include "Editor/BvLevelEditor.h"

#include "Core/BvAppState.h"
#include "Environment/OvEnvironmentManager.h"
#include "Menus/BvLevelBrowser.h"
#include "game/Core/GameOnScreen.h"

#include <gtest/gtest.h>

namespace {
class BvLevelEditorOnScreen : public gametest::GameOnScreen {};
} // namespace

TEST_F(BvLevelEditorOnScreen, TheGameRunsTheEditorInState2AndALeaveMakesAFreshOne)
{
    BvLevelBrowser::OpenEditor();
    Frame();
    BvLevelEditor* editor = m_coordinator->Editor();
    ASSERT_NE(editor, nullptr);
    editor->paletteIndex = 20;
    Frame({KeKey::Return});
    EXPECT_EQ(m_coordinator->Environment()->GetCell(0, 0), 1) << "the frame ran the editor's input";
    EXPECT_TRUE(editor->edited);

    // A copy keeps the editor and its state.
    Frame({KeKey::K});
    EXPECT_EQ(m_app->AppState(), BvAppStateMenus);
    editor->RestoreBackupMap();
    m_app->SetAppState(BvAppStateLevelEditor);
    Frame();
    EXPECT_EQ(m_coordinator->Editor(), editor);
    EXPECT_EQ(editor->paletteIndex, 20);
    EXPECT_TRUE(editor->edited);

    // Unedited now (the cell is written back as it was), Escape leaves.
    m_coordinator->Environment()->SetCell(0, 0, 0);
    editor->edited = false;
    editor->cursorX = 3;
    Frame({KeKey::Escape});
    EXPECT_EQ(m_app->AppState(), BvAppStateMenus);
    const BvLevelEditor* fresh = m_coordinator->Editor();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->paletteIndex, 0);
    EXPECT_EQ(fresh->cursorX, 0.0f);
    EXPECT_FALSE(fresh->edited);
}

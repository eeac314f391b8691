// The editor's cursor in the 3D view, on OpenGL: the mark's cube on its
// cell, and a click on a cell's picture that writes that cell.
#include "Editor/BvLevelEditor.h"

#include "Core/BvAppState.h"
#include "Core/BvInputActions.h"
#include "Core/BvOptions.h"
#include "Editor/BvGameEditorRaceLinks.h"
#include "Environment/BvBlockSprite.h"
#include "Environment/BvWorldMapping.h"
#include "Screen/KeDrawUniforms.h"
#include "Screen/KePrimitives.h"
#include "Screen/Shader/KeShader.h"
#include "Top/BvCoordinator.h"
#include "Top/BvLevelPasses.h"
#include "engine/Forms/InputFrames.h"
#include "engine/Screen/GlTestContext.h"
#include "game/Environment/RendererTestSupport.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <memory>

namespace {
constexpr int32_t kSide = 640;

class BvLevelEditorOverlay3DTest : public testenv::GlTest {
protected:
    void SetUp() override
    {
        testenv::GlTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        m_fixture = std::make_unique<rendertest::RendererFixture>(rendertest::FixtureCells());
        m_fixture->FillCharacterTables();
        m_fixture->Options().SetOn(BvOptions::Flag::ThreeD, true);
        m_fixture->App().SetAppState(BvAppStateLevelEditor);
        testing::internal::CaptureStdout();
        m_shadowProgram = KeShader::MakeShadowMap();
        BvRenderTarget target;
        target.backBuffer = &m_screen;
        target.openGL = true;
        target.shadowProgram = m_shadowProgram.get();
        m_environment = std::make_unique<OvEnvironmentManager>(m_fixture->Coordinator(), target);
        testing::internal::GetCapturedStdout();
        m_environment->UpdateProjection();
        m_fixture->Coordinator().SetEnvironmentForTests(m_environment.get());
        m_fixture->Coordinator().SetInputActionsForTests(&m_actions);
        m_editor = std::make_unique<BvLevelEditor>(m_fixture->Coordinator(),
                                                   BvMenuDevices{&m_screen, &m_frames.input, nullptr, nullptr});
        // The pick picture is the environment's, as the game's editor reads it.
        m_editor->SetRaceLinks(std::make_unique<BvGameEditorRaceLinks>(nullptr, nullptr, m_environment.get()));
        m_fixture->Coordinator().SetEditorForTests(m_editor.get());
    }

    void TearDown() override
    {
        if (m_fixture) {
            m_fixture->Coordinator().SetEditorForTests(nullptr);
            m_fixture->Coordinator().SetInputActionsForTests(nullptr);
            m_fixture->Coordinator().SetEnvironmentForTests(nullptr);
        }
        m_editor.reset();
        m_environment.reset();
        m_shadowProgram.reset();
        m_fixture.reset();
        KePrimitives::ReleaseBuffers();
        testenv::GlTest::TearDown();
    }

    // The coordinator's level step in the editor (the map pass with the
    // editor's overlay, then the editor's frame), and the scene finished as
    // the coordinator's frame finishes it.
    void MapPass()
    {
        m_frames.Next();
        const BvLevelPasses::RedrawFlags flags = m_fixture->Coordinator().DrawLevel(BvAppStateLevelEditor, true, false);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        m_environment->FinishScene(flags.mapChanged, flags.pickPass);
        m_actions.CapturePadHistory();
    }

    // The last queued cube with this texture (the overlay's come after the map's), or none.
    const KeDrawUniforms* Queued(const KeTexture* texture) const
    {
        const KeDrawUniforms* found = nullptr;
        for (const KeDrawUniforms* item : m_environment->RenderQueue()) {
            found = item->Texture() == texture ? item : found;
        }
        return found;
    }

    std::unique_ptr<rendertest::RendererFixture> m_fixture;
    std::unique_ptr<KeShader> m_shadowProgram;
    KeSurface m_screen{kSide, kSide};
    std::unique_ptr<OvEnvironmentManager> m_environment;
    InputFrames m_frames;
    BvInputActions m_actions{&m_frames.input};
    std::unique_ptr<BvLevelEditor> m_editor;
};
} // namespace

TEST_F(BvLevelEditorOverlay3DTest, TheMarksCubeStandsOnItsCellAndAClickOnACellWritesIt)
{
    m_editor->paletteIndex = 20;
    m_editor->cursorX = 3;
    m_editor->cursorY = 2;
    // The first frame redraws the map (no overlay), the next draws the pick picture.
    MapPass();
    MapPass();
    ASSERT_NE(m_environment->PickPicture(), nullptr);
    MapPass();
    const BvMapSprites& sprites = m_environment->Sprites();
    const KeDrawUniforms* mark = Queued(sprites.EditorFlash()->Texture());
    if (mark == nullptr) {
        mark = Queued(sprites.EditorCursor()->Texture());
    }
    ASSERT_NE(mark, nullptr);
    const int32_t n = m_environment->GridSize();
    const float s = HalfCellSide(n);
    const glm::vec3 cell = TileToWorld(n, s, false, 3.0f, 2.0f);
    EXPECT_NEAR(mark->Model()[3].x, cell.x, 1e-4f);
    EXPECT_NEAR(mark->Model()[3].y, cell.y, 1e-4f);
    EXPECT_GT(mark->Model()[0].x, s) << "a little larger than the cell's cube";
    const KeDrawUniforms* preview = Queued(sprites.Blocks()[1]->Texture());
    ASSERT_NE(preview, nullptr);
    EXPECT_NEAR(preview->Model()[3].x, cell.x, 1e-4f);

    // The front face's centre of cell (3, 2), projected onto the screen.
    m_editor->cursorX = 0;
    m_editor->cursorY = 0;
    ASSERT_NE(m_environment->GetCell(3, 2), 1);
    const glm::vec3 face = cell + glm::vec3(0.0f, 0.0f, s);
    const glm::vec4 clip = m_environment->View3D().CameraViewProjection() * glm::vec4(face, 1.0f);
    const auto px = static_cast<int32_t>((clip.x / clip.w + 1.0f) * 0.5f * kSide);
    const auto py = static_cast<int32_t>((1.0f - clip.y / clip.w) * 0.5f * kSide);
    m_frames.ClickAt(px, py);
    MapPass();
    EXPECT_EQ(m_editor->cursorX, 3.0f);
    EXPECT_EQ(m_editor->cursorY, 2.0f);
    EXPECT_EQ(m_environment->GetCell(3, 2), 1);
}

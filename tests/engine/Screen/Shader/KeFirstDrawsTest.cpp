/*
 * Draws small quads on a real GL context and checks how the first-draw counter moves as the GL
 * state changes. The fixture makes two programs and four pictures, then empties the counter and
 * starts the watch last, so a test body begins at a count of 0. The tests draw or clear through
 * KePrimitives and KeRenderState and compare Count() and Since() before and after. Counter and GL
 * state outlive a single draw, so the order of draws matters: a state seen earlier in a test no
 * longer counts later in it.
 */
#include "Screen/Shader/KeFirstDraws.h"

#include "Screen/KePrimitives.h"
#include "Screen/KeRenderState.h"
#include "Screen/KeTexture.h"
#include "Screen/Shader/KeShader.h"
#include "Screen/Surface/KeSurface.h"
#include "Support/TestEnvironment.h"
#include "engine/Screen/GlTestContext.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Side of the square target in pixels; it must stay above 1, or the 1 x 1 scissor of the clear
// test would cover the whole target.
constexpr int32_t kSize = 16;

// Quads drawn with a program that reads one picture, on an offscreen target.
class KeFirstDrawsTest : public testenv::GlTest {
protected:
    void SetUp() override
    {
        testenv::GlTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be asked for here before any GL call is made.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        UseOffscreenTarget(kSize, kSize);
        m_shader = Program("image");
        m_other = Program("picture");
        // The four pictures differ from m_nearest in one respect at most: m_sameKind in none,
        // m_linear in its filter, m_wide in its side, where 6 is no power of two and 8 is.
        m_nearest = Picture(8, KeTextureFilter::Nearest);
        m_sameKind = Picture(8, KeTextureFilter::Nearest);
        m_linear = Picture(8, KeTextureFilter::Linear);
        m_wide = Picture(6, KeTextureFilter::Nearest);
        // Forget comes after the programs and pictures are made and before the watch starts, so
        // neither their making nor an earlier test leaves anything in the count.
        KeFirstDraws::Forget();
        KeFirstDraws::Watch(true);
    }

    void TearDown() override
    {
        // Runs after a skipped SetUp too, when the pointers and vectors are still empty. What
        // holds GL objects is let go before the base class's TearDown, since GL names can be
        // deleted only while their context is current.
        KeFirstDraws::Watch(false);
        KeFirstDraws::Forget();
        m_shader.reset();
        m_other.reset();
        // The textures were made from raw pointers to the surfaces, so they go first. m_nearest
        // and its three siblings dangle from here on.
        m_textures.clear();
        m_surfaces.clear();
        KePrimitives::ReleaseBuffers();
        testenv::GlTest::TearDown();
    }

    // The sampler's name serves as file name and as uniform name, so "image" and "picture" give
    // two programs that do the same work from different sources. The sampler is never set and
    // therefore reads texture unit 0, the GLSL default.
    std::unique_ptr<KeShader> Program(const std::string& sampler)
    {
        const std::string vertex = (m_folder.Path() / (sampler + ".vert")).string();
        const std::string fragment = (m_folder.Path() / (sampler + ".frag")).string();
        testenv::WriteTextFile(vertex, "#version 330\n"
                                       "layout(location = 0) in vec3 position;\n"
                                       "layout(location = 1) in vec2 texCoord;\n"
                                       "out vec2 uv;\n"
                                       "void main() { gl_Position = vec4(position, 1.0); uv = texCoord; }\n");
        testenv::WriteTextFile(fragment, "#version 330\n"
                                         "in vec2 uv;\n"
                                         "out vec4 color;\n"
                                         "uniform sampler2D " +
                                             sampler + ";\nvoid main() { color = texture(" + sampler + ", uv); }\n");
        // The build prints its progress; capturing and dropping it keeps the test log readable.
        testing::internal::CaptureStdout();
        auto shader = std::make_unique<KeShader>(vertex, fragment);
        testing::internal::GetCapturedStdout();
        return shader;
    }

    // The fixture owns both the surface and the texture; the returned pointer stays good while
    // m_textures grows, because the vector moves the unique_ptrs and not the textures.
    KeTexture* Picture(int32_t side, KeTextureFilter filter)
    {
        m_surfaces.push_back(std::make_unique<KeSurface>(side, side));
        m_surfaces.back()->Fill(0x336699);
        m_textures.push_back(std::make_unique<KeTexture>(m_surfaces.back().get(), filter));
        return m_textures.back().get();
    }

    void DrawWith(const KeShader& shader, const KeTexture* texture)
    {
        shader.Use();
        KePrimitives::DrawQuad(texture);
    }

    testenv::ScopedFolder m_folder{"firstdraws"};
    std::unique_ptr<KeShader> m_shader;
    std::unique_ptr<KeShader> m_other;
    std::vector<std::unique_ptr<KeSurface>> m_surfaces;
    std::vector<std::unique_ptr<KeTexture>> m_textures;
    KeTexture* m_nearest = nullptr;
    KeTexture* m_sameKind = nullptr;
    KeTexture* m_linear = nullptr;
    KeTexture* m_wide = nullptr;
};

// The first draw in a state counts; a draw in that state again does not, nor
// one with another picture of the same kind, nor one with settings that take
// no effect. Each change of what a driver makes its code for counts once.
TEST_F(KeFirstDrawsTest, EachStateCountsAtItsFirstDrawOnly)
{
    DrawWith(*m_shader, m_nearest);
    // The base state must be recorded before the table runs, or its first row, "the same state",
    // would itself be a first draw.
    ASSERT_EQ(KeFirstDraws::Count(), 1);
    struct Change {
        const char* what;
        std::function<void()> draw;
        bool counts;
    };
    // Rows run in order and add up: 1 from the draw above plus seven rows that count makes 8 at
    // the end. A row that changes GL state puts it back, so the next one differs from the base in
    // one thing. "another mesh" sets no program and draws with the one the row before it left in
    // use.
    const std::vector<Change> changes = {
        {"the same state", [this] { DrawWith(*m_shader, m_nearest); }, false},
        {"another picture of the same kind", [this] { DrawWith(*m_shader, m_sameKind); }, false},
        {"a depth function while the test is off",
         [this] {
             glDepthFunc(GL_LEQUAL);
             DrawWith(*m_shader, m_nearest);
             // GL_LESS is GL's default depth function, so the base state is whole again for the
             // next row.
             glDepthFunc(GL_LESS);
         },
         false},
        {"blend functions while blending is off",
         [this] {
             glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
             DrawWith(*m_shader, m_nearest);
             // GL_ONE and GL_ZERO are the blend functions GL starts with.
             glBlendFunc(GL_ONE, GL_ZERO);
         },
         false},
        {"another program", [this] { DrawWith(*m_other, m_nearest); }, true},
        {"another filter", [this] { DrawWith(*m_shader, m_linear); }, true},
        {"sides that are no power of two", [this] { DrawWith(*m_shader, m_wide); }, true},
        {"blending",
         [this] {
             glEnable(GL_BLEND);
             DrawWith(*m_shader, m_nearest);
             glDisable(GL_BLEND);
         },
         true},
        {"the depth test",
         [this] {
             glEnable(GL_DEPTH_TEST);
             DrawWith(*m_shader, m_nearest);
             glDisable(GL_DEPTH_TEST);
         },
         true},
        {"another mesh", [this] { KePrimitives::DrawCubeFace(0, m_nearest); }, true},
        {"another target",
         [this] {
             // The offscreen target is not bound again afterwards, so this row has to stay the
             // last one.
             glBindFramebuffer(GL_FRAMEBUFFER, 0);
             DrawWith(*m_shader, m_nearest);
         },
         true},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // Read anew for each row, so a row is judged by its own step and a wrong count in one does
        // not fail those after it.
        const int64_t count = KeFirstDraws::Count();
        change.draw();
        EXPECT_EQ(KeFirstDraws::Count(), count + (change.counts ? 1 : 0));
        EXPECT_EQ(KeFirstDraws::Since(count).size(), change.counts ? 1U : 0U);
        change.draw();
        EXPECT_EQ(KeFirstDraws::Count(), count + (change.counts ? 1 : 0)) << "drawn again";
    }
    // GL keeps an error until it is asked for, so one check at the end covers the calls of all
    // rows.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A clear of the whole target is no draw; one that the scissor keeps to a
// part counts once for each target and set of buffers.
TEST_F(KeFirstDrawsTest, OnlyAClearOfAPartCounts)
{
    KeRenderState::ClearColourAndDepth();
    EXPECT_EQ(KeFirstDraws::Count(), 0);
    // One pixel of the 16 x 16 target, so the same clear that counted nothing above is now a clear
    // of a part.
    KeRenderState::SetScissor({0, 0, 1, 1});
    KeRenderState::ClearColourAndDepth();
    KeRenderState::ClearColourAndDepth();
    EXPECT_EQ(KeFirstDraws::Count(), 1);
    // Same target and scissor, but depth alone instead of colour and depth: a second set of
    // buffers, so the count goes from 1 to 2.
    KeRenderState::ClearDepth();
    EXPECT_EQ(KeFirstDraws::Count(), 2);
    KeRenderState::NoScissor();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Unwatched, draws keep nothing; watched again, what was kept still counts.
TEST_F(KeFirstDrawsTest, DrawsWhileNotWatchedAreNotKept)
{
    DrawWith(*m_shader, m_nearest);
    KeFirstDraws::Watch(false);
    // This state is new but unseen by the counter. That is why the same draw, made again under the
    // watch below, still counts as a first one and brings the count to 2.
    DrawWith(*m_shader, m_linear);
    EXPECT_EQ(KeFirstDraws::Count(), 1);
    KeFirstDraws::Watch(true);
    DrawWith(*m_shader, m_nearest);
    EXPECT_EQ(KeFirstDraws::Count(), 1);
    DrawWith(*m_shader, m_linear);
    EXPECT_EQ(KeFirstDraws::Count(), 2);
    EXPECT_TRUE(KeFirstDraws::Since(2).empty());
}

} // namespace

/*
 * Draws the shared quad and cube meshes into a small offscreen target and judges them by the
 * pixels read back. The fixture's program writes texture coordinates and the face index as
 * colours, or samples a texture when its textured uniform is 1. Each test sets the culling side
 * and a matrix, clears, draws and reads. Alpha tells drawn pixels from untouched ones, because the
 * clear leaves 0 and the untextured shader writes 1.
 */
#include "Screen/KePrimitives.h"

#include "Screen/KeTexture.h"
#include "Screen/Shader/KeShader.h"
#include "Screen/Surface/KeSurface.h"
#include "Support/TestEnvironment.h"
#include "engine/Screen/GlTestContext.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int32_t kSize = 64;

// Draws the meshes with a program that shows each fragment's texture
// coordinate in red and green and its face index (times 32) in blue.
class KePrimitivesTest : public testenv::GlTest {
protected:
    void SetUp() override
    {
        testenv::GlTest::SetUp();
        // A skip or a failed assertion in the base SetUp returns from that function alone, so it
        // has to be checked here. Without a context the GL calls below must not run; m_shader then
        // stays null, which TearDown relies on.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        UseOffscreenTarget(kSize, kSize);
        const std::string vertexPath = (m_folder.Path() / "Mesh.vert").string();
        const std::string fragmentPath = (m_folder.Path() / "Mesh.frag").string();
        // The locations 0, 1 and 3 have to match the attributes the meshes supply. The face index
        // is passed flat because integers cannot be interpolated.
        testenv::WriteTextFile(vertexPath, "#version 330\n"
                                           "layout(location = 0) in vec3 position;\n"
                                           "layout(location = 1) in vec2 texCoord;\n"
                                           "layout(location = 3) in int face;\n"
                                           "uniform mat4 MVP;\n"
                                           "out vec2 uv;\n"
                                           "flat out int faceIndex;\n"
                                           "void main() { gl_Position = MVP * vec4(position, 1.0);\n"
                                           "  uv = texCoord; faceIndex = face; }\n");
        // Blue is face * 32 / 255, so it reads back from the 8-bit target as face * 32: face 5
        // gives 160.
        testenv::WriteTextFile(fragmentPath, "#version 330\n"
                                             "in vec2 uv;\n"
                                             "flat in int faceIndex;\n"
                                             "out vec4 color;\n"
                                             "uniform sampler2D image;\n"
                                             "uniform int textured;\n"
                                             "void main() { color = textured == 1 ? texture(image, uv)\n"
                                             "  : vec4(uv, float(faceIndex) * 32.0 / 255.0, 1.0); }\n");
        testing::internal::CaptureStdout();
        m_shader = std::make_unique<KeShader>(vertexPath, fragmentPath);
        testing::internal::GetCapturedStdout();
        m_shader->AddUniform("MVP");
        m_shader->AddUniform("image");
        m_shader->AddUniform("textured");
        glUseProgram(m_shader->Program());
        // The sampler reads texture unit 0, so the mesh calls must bind their texture there.
        m_shader->SetUniform1i("image", 0);
        m_shader->SetUniform1i("textured", 0);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
    }

    // The program and the mesh buffers belong to the context, so they are released before the base
    // class deletes it. The buffers are released through a static call; left alone, they would
    // carry names from a dead context into the next test.
    void TearDown() override
    {
        if (m_shader) {
            glUseProgram(0);
            m_shader.reset();
            KePrimitives::ReleaseBuffers();
        }
        testenv::GlTest::TearDown();
    }

    void Clear()
    {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    void SetMvp(const glm::mat4& mvp) { m_shader->SetUniformMatrix4("MVP", glm::value_ptr(mvp)); }

    // Row 0 is the top of the picture, the order in which ReadFramebuffer returns it.
    static uint32_t Pixel(const std::vector<uint32_t>& pixels, int32_t x, int32_t y) { return pixels[y * kSize + x]; }
    static int Red(uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }
    static int Green(uint32_t p) { return static_cast<int>((p >> 8) & 0xFF); }
    static int Blue(uint32_t p) { return static_cast<int>(p & 0xFF); }
    static int Alpha(uint32_t p) { return static_cast<int>(p >> 24); }

    testenv::ScopedFolder m_folder{"mesh"};
    std::unique_ptr<KeShader> m_shader;
};

// Turns face f's outward normal towards the viewer (NDC z is flipped so that
// the face lies in front), at half size.
glm::mat4 FaceTowardsViewer(int face)
{
    const float quarter = glm::half_pi<float>();
    // Indexed by face number. Each rotation brings that face's outward normal to +z, so the
    // normals of faces 0 to 5 are +z, -z, -x, +x, -y and +y.
    const glm::mat4 rotations[6] = {
        glm::mat4(1.0f),
        glm::rotate(glm::mat4(1.0f), 2.0f * quarter, glm::vec3(0, 1, 0)),
        glm::rotate(glm::mat4(1.0f), quarter, glm::vec3(0, 1, 0)),
        glm::rotate(glm::mat4(1.0f), -quarter, glm::vec3(0, 1, 0)),
        glm::rotate(glm::mat4(1.0f), -quarter, glm::vec3(1, 0, 0)),
        glm::rotate(glm::mat4(1.0f), quarter, glm::vec3(1, 0, 0)),
    };
    // The rotation applies first, then the scale. Negating z moves the face from +z to the near
    // side, as smaller depth wins under GL_LESS. The x and y signs stay, so the winding seen on
    // screen does not change.
    return glm::scale(glm::mat4(1.0f), glm::vec3(0.5f, 0.5f, -0.5f)) * rotations[face];
}

} // namespace

TEST_F(KePrimitivesTest, QuadWithTheScreenMatrixAndFrontCullingCoversTheViewportTopRowFirst)
{
    const glm::mat4 screenMvp = glm::ortho(-1.0f, 1.0f, -1.0f, 1.0f, 1.0f, 2.0f) *
                                glm::lookAt(glm::vec3(0, 0, 1), glm::vec3(0, 0, 0), glm::vec3(0, 1, 0));
    Clear();
    // With front faces culled the quad must still appear, so under this matrix its back is turned
    // to the viewer.
    glCullFace(GL_FRONT);
    SetMvp(screenMvp);
    KePrimitives::DrawQuad(nullptr);
    const std::vector<uint32_t> pixels = ReadFramebuffer(kSize, kSize);
    // Full alpha at each pixel proves there is no gap along the edges or the diagonal; blue 0
    // shows that the quad carries face index 0.
    for (uint32_t p : pixels) {
        ASSERT_EQ(Alpha(p), 255);
        ASSERT_EQ(Blue(p), 0);
    }
    // Coordinates are taken at pixel centres: the first gives 0.5 / 64 * 255, about 2, and the
    // last 63.5 / 64 * 255, about 253, hence the limits 5 and 250. Low v belongs to the top row.
    const struct {
        int32_t x, y;
        bool highU, highV;
    } corners[] = {{0, 0, false, false},
                   {kSize - 1, 0, true, false},
                   {0, kSize - 1, false, true},
                   {kSize - 1, kSize - 1, true, true}};
    for (const auto& c : corners) {
        const uint32_t p = Pixel(pixels, c.x, c.y);
        // Both limits are checked for each corner, so a value in the middle range fails whichever
        // end was expected.
        EXPECT_EQ(Red(p) > 250, c.highU) << c.x << "," << c.y;
        EXPECT_EQ(Red(p) < 5, !c.highU) << c.x << "," << c.y;
        EXPECT_EQ(Green(p) > 250, c.highV) << c.x << "," << c.y;
        EXPECT_EQ(Green(p) < 5, !c.highV) << c.x << "," << c.y;
    }
}

TEST_F(KePrimitivesTest, EachCubeFaceWindsOutwardsAndCarriesItsFaceIndex)
{
    glCullFace(GL_BACK);
    for (int face = 0; face < 6; ++face) {
        SetMvp(FaceTowardsViewer(face));
        Clear();
        KePrimitives::DrawCubeFace(face, nullptr);
        const uint32_t alone = Pixel(ReadFramebuffer(kSize, kSize), kSize / 2, kSize / 2);
        EXPECT_EQ(Alpha(alone), 255) << "face " << face << " culled";
        EXPECT_EQ(Blue(alone), face * 32) << face;

        // The same face must win when all six are drawn, through culling and the depth test
        // together.
        Clear();
        KePrimitives::DrawCube();
        const uint32_t whole = Pixel(ReadFramebuffer(kSize, kSize), kSize / 2, kSize / 2);
        EXPECT_EQ(Blue(whole), face * 32) << face;

        // Turned away, the face is culled.
        SetMvp(glm::rotate(glm::mat4(1.0f), glm::pi<float>(), glm::vec3(0, 1, 0)) * FaceTowardsViewer(face));
        // The half turn about y mirrors x, so the same triangles wind the other way on screen. The
        // alpha of 0 left by this clear then shows that nothing was drawn.
        Clear();
        KePrimitives::DrawCubeFace(face, nullptr);
        EXPECT_EQ(Alpha(Pixel(ReadFramebuffer(kSize, kSize), kSize / 2, kSize / 2)), 0) << face;
    }
}

TEST_F(KePrimitivesTest, FrontFaceShowsTextureRowZeroAtTheTop)
{
    glCullFace(GL_BACK);
    SetMvp(FaceTowardsViewer(0));
    Clear();
    KePrimitives::DrawCubeFace(0, nullptr);
    const std::vector<uint32_t> pixels = ReadFramebuffer(kSize, kSize);
    // The face covers the middle half of the target.
    const uint32_t topLeft = Pixel(pixels, kSize / 4 + 1, kSize / 4 + 1);
    // The face spans pixels 16 to 47, so 17 and 46 lie one pixel inside its corners. Their
    // coordinates are 1.5 / 32 and 30.5 / 32, which read back as about 12 and 243, within the
    // limits 16 and 239.
    const uint32_t bottomRight = Pixel(pixels, 3 * kSize / 4 - 2, 3 * kSize / 4 - 2);
    EXPECT_LT(Red(topLeft), 16);
    EXPECT_LT(Green(topLeft), 16);
    EXPECT_GT(Red(bottomRight), 239);
    EXPECT_GT(Green(bottomRight), 239);
}

TEST_F(KePrimitivesTest, CubeFacesShowTheFramesTheirTextureMapNames)
{
    // Six different colours, so a pixel identifies its frame. Their top byte is 0, yet the pixels
    // are expected with alpha 0xFF: the texture has to come out opaque.
    const uint32_t colours[6] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFF00, 0x0000FFFF, 0x00FFFFFF};
    std::vector<KeSurface> surfaces;
    for (const uint32_t colour : colours) {
        surfaces.emplace_back(4, 4);
        surfaces.back().Fill(colour);
    }
    // The address is taken once the vector is full, because further growth could move the
    // surfaces. Declared after them, the texture is also destroyed before them.
    KeTexture texture(&surfaces[0], KeTextureFilter::Nearest);
    m_shader->SetUniform1i("textured", 1);
    glCullFace(GL_BACK);
    // One frame: every face shows it.
    for (int face = 0; face < 6; ++face) {
        SetMvp(FaceTowardsViewer(face));
        Clear();
        KePrimitives::DrawCubeFace(face, &texture);
        EXPECT_EQ(Pixel(ReadFramebuffer(kSize, kSize), kSize / 2, kSize / 2), 0xFFFF0000u) << face;
    }
    // Face 0 is to show frame 5, white, and face 5 frame 0, red. No face keeps its own number, so
    // a map that is ignored fails for every face.
    const int32_t reversed[6] = {5, 4, 3, 2, 1, 0};
    // Starts at 1 because the constructor already supplied frame 0.
    for (int32_t frame = 1; frame < 6; ++frame) {
        texture.SetFrame(&surfaces[frame], frame);
    }
    texture.SetFaceFrames(reversed);
    for (int face = 0; face < 6; ++face) {
        SetMvp(FaceTowardsViewer(face));
        Clear();
        KePrimitives::DrawCubeFace(face, &texture);
        EXPECT_EQ(Pixel(ReadFramebuffer(kSize, kSize), kSize / 2, kSize / 2), 0xFF000000u | colours[5 - face]) << face;
    }
}

/*
 * Checks that a KeDrawUniforms record reaches a shader program as intended, by reading the
 * uniforms back from OpenGL after Apply. The fixture writes and builds a small program and
 * registers the uniform names a test asks for. The normal pass and the shadow pass, chosen by the
 * last argument of Apply, differ in the names they may touch. The default record is tested without
 * a context, since it needs none.
 */
#include "Screen/KeDrawUniforms.h"

#include "Screen/Shader/KeShader.h"
#include "Support/TestEnvironment.h"
#include "engine/Screen/GlTestContext.h"

#include <GL/glew.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <memory>

namespace {

class KeDrawUniformsTest : public testenv::GlTest {
protected:
    // A program that uses every uniform of the record, with names registered as given.
    std::unique_ptr<KeShader> BlockLikeProgram(const std::vector<const char*>& registered)
    {
        const std::string vertexPath = (m_folder.Path() / "Block.vert").string();
        const std::string fragmentPath = (m_folder.Path() / "Block.frag").string();
        testenv::WriteTextFile(vertexPath, "#version 330\n"
                                           "layout(location = 0) in vec3 position;\n"
                                           "uniform mat4 MVP; uniform mat4 lightMVP; uniform mat4 ModelMatrix;\n"
                                           "out vec4 lightPosition;\n"
                                           "void main() { gl_Position = MVP * ModelMatrix * vec4(position, 1.0);\n"
                                           "  lightPosition = lightMVP * vec4(position, 1.0); }\n");
        // A linker may drop uniforms that do not affect the output, and those could not be read
        // back. The tiny lightPosition term therefore keeps lightMVP in use while hardly changing
        // the colour.
        testenv::WriteTextFile(fragmentPath,
                               "#version 330\n"
                               "in vec4 lightPosition;\n"
                               "uniform sampler2D textureID; uniform int useTexture;\n"
                               "uniform float alpha; uniform vec3 drawColor;\n"
                               "out vec4 color;\n"
                               "void main() { vec4 t = useTexture == 1 ? texture(textureID, vec2(0.5)) : vec4(1.0);\n"
                               "  color = vec4(drawColor, alpha) * t + lightPosition * 1e-9; }\n");
        // What is printed while the program is built is captured and thrown away, to keep the test
        // log readable.
        testing::internal::CaptureStdout();
        auto shader = std::make_unique<KeShader>(vertexPath, fragmentPath);
        testing::internal::GetCapturedStdout();
        for (const char* name : registered) {
            shader->AddUniform(name);
        }
        // The classic glUniform calls write to the program in use, so it is made current before a
        // test applies a record.
        glUseProgram(shader->Program());
        return shader;
    }

    static glm::mat4 MatrixOf(const KeShader& shader, const char* name)
    {
        // Starts as all zeros, which equals none of the expected matrices, so a read that writes
        // nothing cannot pass. The address of the first element serves for all 16 floats, as glm
        // stores its columns one after the other.
        glm::mat4 m(0.0f);
        glGetUniformfv(shader.Program(), shader.FindUniform(name), &m[0][0]);
        return m;
    }

    testenv::ScopedFolder m_folder{"uniforms"};
};

// A translation, a scaling and a rotation: the three differ, so matrices sent to each other's
// uniforms would be noticed.
const glm::mat4 kMvp = glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 3));
const glm::mat4 kLight = glm::scale(glm::mat4(1.0f), glm::vec3(2, 2, 2));
const glm::mat4 kModel = glm::rotate(glm::mat4(1.0f), 0.5f, glm::vec3(0, 0, 1));

} // namespace

TEST(KeDrawUniforms, DefaultRecordIsThreeIdentitiesWithColourZero)
{
    const KeDrawUniforms record;
    EXPECT_EQ(record.Mvp(), glm::mat4(1.0f));
    EXPECT_EQ(record.LightMvp(), glm::mat4(1.0f));
    EXPECT_EQ(record.Model(), glm::mat4(1.0f));
    EXPECT_EQ(record.Colour(), 0u);
    EXPECT_EQ(record.Texture(), nullptr);
}

TEST_F(KeDrawUniformsTest, ApplySetsMatricesOpacityAndTheColourAsFractions)
{
    auto shader = BlockLikeProgram({"MVP", "lightMVP", "useTexture", "textureID", "alpha", "drawColor", "ModelMatrix"});
    // The colour is 0xRRGGBB: 0xFF gives 255 / 255 = 1 for red, 0x80 gives 128 / 255, about 0.502,
    // for green, and blue is 0. The null texture is what makes useTexture 0 below.
    KeDrawUniforms::FromValues(kMvp, kLight, kModel, nullptr, 0.5f, 0xFF8000).Apply(shader.get(), false);
    EXPECT_EQ(MatrixOf(*shader, "MVP"), kMvp);
    EXPECT_EQ(MatrixOf(*shader, "lightMVP"), kLight);
    EXPECT_EQ(MatrixOf(*shader, "ModelMatrix"), kModel);
    GLfloat colour[3] = {};
    GLfloat alpha = 0.0f;
    // Starts at -1 so that the 0 checked later must come from the read.
    GLint useTexture = -1;
    glGetUniformfv(shader->Program(), shader->FindUniform("drawColor"), colour);
    glGetUniformfv(shader->Program(), shader->FindUniform("alpha"), &alpha);
    glGetUniformiv(shader->Program(), shader->FindUniform("useTexture"), &useTexture);
    EXPECT_FLOAT_EQ(colour[0], 1.0f);
    EXPECT_FLOAT_EQ(colour[1], 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(colour[2], 0.0f);
    EXPECT_FLOAT_EQ(alpha, 0.5f);
    EXPECT_EQ(useTexture, 0);
    // Taken out of use while the context is still current and before the shader object is
    // destroyed at the end of the test.
    glUseProgram(0);
}

TEST_F(KeDrawUniformsTest, ShadowPassSetsOnlyTheMatrixAndTheTextureUnit)
{
    // Any other name would fail the unregistered-uniform assertion.
    auto shader = BlockLikeProgram({"MVP", "textureID"});
    KeDrawUniforms::FromValues(kMvp, kLight, kModel, nullptr, 0.5f, 0xFF8000).Apply(shader.get(), true);
    // Even in the shadow pass MVP receives the record's first matrix, not its light matrix.
    EXPECT_EQ(MatrixOf(*shader, "MVP"), kMvp);
    glUseProgram(0);
}

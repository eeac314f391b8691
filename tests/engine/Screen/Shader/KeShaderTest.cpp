/*
 * Builds programs from files on a real GL context and checks their link status, their output and
 * their uniforms. Build() writes the given sources to a folder of the fixture and returns a
 * program the test has to delete. Uniforms follow a fixed order: add the name, make the program
 * current, set the value, read it back through GL. Builds that must fail run in death tests, since
 * a failure ends the process with code 1 instead of returning.
 */
#include "Screen/Shader/KeShader.h"

#include "Support/TestEnvironment.h"
#include "engine/Screen/GlTestContext.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <string>

namespace {

class KeShaderTest : public testenv::GlTest {
protected:
    // Builds a program from the given sources, written as files; stdout of
    // the build goes to *output when given.
    KeShader* Build(const std::string& vertex, const std::string& fragment, std::string* output = nullptr)
    {
        // The names are fixed, so a second Build in the same test overwrites the first one's
        // files. The death test patterns rely on these names.
        const std::string vertexPath = (m_folder.Path() / "Test.vert").string();
        const std::string fragmentPath = (m_folder.Path() / "Test.frag").string();
        testenv::WriteTextFile(vertexPath, vertex);
        testenv::WriteTextFile(fragmentPath, fragment);
        // The capture takes stdout alone. A build that fails exits inside the constructor and
        // never reaches the end of the capture, but death tests match stderr, so its message is
        // still seen.
        testing::internal::CaptureStdout();
        KeShader* shader = new KeShader(vertexPath, fragmentPath);
        const std::string printed = testing::internal::GetCapturedStdout();
        if (output) {
            *output = printed;
        }
        return shader;
    }

    testenv::ScopedFolder m_folder{"shader"};
};

// Lines end in CR LF here and in LF alone in the fragment source, so a successful build shows that
// both kinds of line ending reach the compiler intact.
const char* const kVertex = "#version 330\r\n"
                            "layout(location = 0) in vec3 position;\r\n"
                            "uniform mat4 MVP;\r\n"
                            "void main() { gl_Position = MVP * vec4(position, 1.0); }\r\n";

// Both uniforms feed the output colour. One that did not could be dropped by the linker and would
// then have location -1.
const char* const kFragment = "#version 330\n"
                              "out vec4 color;\n"
                              "uniform float gain;\n"
                              "uniform vec3 tint;\n"
                              "void main() { color = vec4(tint * gain, 1.0); }\n";

GLint LinkStatus(const KeShader& shader)
{
    // Starts as false, so a query that fails and writes nothing reads as not linked.
    GLint status = GL_FALSE;
    glGetProgramiv(shader.Program(), GL_LINK_STATUS, &status);
    return status;
}

} // namespace

TEST_F(KeShaderTest, ShippedProgramsCompileAndLinkWithEmptyLogsAndUseTheScreensUniforms)
{
    // Names the tested programs must keep active after linking; a uniform that a shader edit
    // leaves unused would turn up here as -1.
    const struct {
        const char* folder;
        std::vector<const char*> uniforms;
    } programs[] = {
        {"BasicShader",
         {"MVP", "textureID", "useTexture", "renderedSceneTextureID", "screenDisplaySize", "renderToTexture",
          "screenColorMultiplier", "greyScale"}},
        {"ShadowMapShader", {"MVP", "textureID"}},
    };
    for (const auto& program : programs) {
        // The folder name is used twice: "BasicShader" gives "Shaders/BasicShader/BasicShader",
        // relative to the working directory.
        const std::string base = std::string("Shaders/") + program.folder + "/" + program.folder;
        testing::internal::CaptureStdout();
        KeShader shader(base + ".vert", base + ".frag");
        const std::string output = testing::internal::GetCapturedStdout();
        // Compared as a whole, so a single warning printed between the three progress lines makes
        // the test fail.
        EXPECT_EQ(output,
                  "Compiling shader : " + base + ".vert\nCompiling shader : " + base + ".frag\nLinking program\n\n");
        EXPECT_EQ(LinkStatus(shader), GL_TRUE) << program.folder;
        for (const char* name : program.uniforms) {
            shader.AddUniform(name);
            EXPECT_NE(shader.FindUniform(name), -1) << program.folder << " " << name;
        }
    }
}

TEST_F(KeShaderTest, UniformsAreRegisteredOnceAndSetOnTheCurrentProgram)
{
    KeShader* shader = Build(kVertex, kFragment);
    ASSERT_EQ(LinkStatus(*shader), GL_TRUE);
    shader->AddUniform("gain");
    shader->AddUniform("tint");
    // Adding a name again has to leave the first entry usable, as the location check below
    // confirms.
    shader->AddUniform("gain");
    // A name the program lacks may be added: it is kept with location -1, and GL silently ignores
    // a value set there. The call for "absent" further down therefore passes, while a name never
    // added would fail an assertion.
    shader->AddUniform("absent");
    EXPECT_EQ(shader->FindUniform("gain"), glGetUniformLocation(shader->Program(), "gain"));
    EXPECT_EQ(shader->FindUniform("absent"), -1);
    EXPECT_EQ(shader->FindUniform("never"), KeShader::NotRegistered);

    // glUniform calls write to the program in use and take no program argument, so this has to
    // come before the setters.
    glUseProgram(shader->Program());
    shader->SetUniform1f("gain", 0.25f);
    shader->SetUniform3f("tint", 1.0f, 2.0f, 3.0f);
    shader->SetUniform1f("absent", 1.0f);
    GLfloat gain = 0.0f;
    GLfloat tint[3] = {};
    // 0.25 and 3.0 are exact in binary floating point, so the values read back can be compared for
    // equality.
    glGetUniformfv(shader->Program(), shader->FindUniform("gain"), &gain);
    glGetUniformfv(shader->Program(), shader->FindUniform("tint"), tint);
    EXPECT_EQ(gain, 0.25f);
    EXPECT_EQ(tint[2], 3.0f);
    // GL puts off deleting a program that is still in use, so it is released first.
    glUseProgram(0);
    delete shader;
}

// 255 is the largest value of an unsigned byte and also what -1 becomes when cut to one, so a
// location kept in a byte would be lost or taken for a missing uniform.
TEST_F(KeShaderTest, AUniformAtLocation255IsSetLikeAnyOther)
{
    const std::string fragment = "#version 330\n"
                                 "#extension GL_ARB_explicit_uniform_location : require\n"
                                 "out vec4 color;\n"
                                 "layout(location = 255) uniform float gain;\n"
                                 "void main() { color = vec4(gain); }\n";
    KeShader* shader = Build(kVertex, fragment);
    ASSERT_EQ(LinkStatus(*shader), GL_TRUE);
    shader->AddUniform("gain");
    ASSERT_EQ(shader->FindUniform("gain"), 255);
    glUseProgram(shader->Program());
    shader->SetUniform1f("gain", 0.5f);
    GLfloat gain = 0.0f;
    glGetUniformfv(shader->Program(), 255, &gain);
    EXPECT_EQ(gain, 0.5f);
    glUseProgram(0);
    delete shader;
}

using KeShaderDeathTest = KeShaderTest;

// A program that cannot be made would draw a white or black screen: each
// failure ends the program with a message naming the file and what to do.
TEST_F(KeShaderDeathTest, AFileThatCannotBeReadCompiledOrLinkedStopsTheGameNamingIt)
{
    // The child of a death test makes its folder anew: the patterns match the
    // names below it.
    const std::string advice = "\n\nPlease reinstall.";
    // The vertex file is a shipped one that exists, so the missing fragment file is the sole cause
    // of the exit. The suffix passed in the options must follow the message.
    EXPECT_EXIT((void)KeShader("Shaders/BasicShader/BasicShader.vert", (m_folder.Path() / "Missing.frag").string(),
                               {.errorSuffix = advice}),
                testing::ExitedWithCode(1),
                "Error: Shader file not found: Failed to open shader file: '[^']*/Missing\\.frag'\\.\n\n"
                "Please reinstall\\.");
    // The delete matters only if the build succeeds against expectation; normally the child has
    // exited before it.
    EXPECT_EXIT(delete Build(kVertex, "#version 330\nvoid main() { undeclared = 1; }\n"), testing::ExitedWithCode(1),
                "Error: Shader file invalid: Could not compile shader file: '[^']*/Test\\.frag'\\.\n\n.*undeclared");
    // Each compiles, but the two disagree on the type of one uniform.
    const std::string unmatched = "#version 330\nuniform float MVP;\nout vec4 color;\n"
                                  "void main() { color = vec4(MVP); }\n";
    // MVP is a mat4 in the vertex source and a float here. Neither compile can see that, so the
    // link is the first step able to fail, and its message names both files.
    EXPECT_EXIT(delete Build(kVertex, unmatched), testing::ExitedWithCode(1),
                "Error: Shader files invalid: Could not link shader files: '[^']*/Test\\.vert' and "
                "'[^']*/Test\\.frag'\\.");
}

TEST_F(KeShaderDeathTest, SettingAnUnregisteredNameFailsAnAssertion)
{
    KeShader* shader = Build(kVertex, kFragment);
    glUseProgram(shader->Program());
    // "gain" is active in the program but was never added, so the lookup fails although GL knows
    // the name. The death happens in a child process; the parent goes on to clean up.
    EXPECT_DEATH(shader->SetUniform1f("gain", 1.0f), "uniform != nullptr");
    glUseProgram(0);
    delete shader;
}

#include "Screen/Shader/KeProgramBuild.h"

#include "Screen/Shader/KeShader.h"
#include "Support/TestEnvironment.h"
#include "engine/Screen/GlTestContext.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char* const kVertex = "#version 330\n"
                            "layout(location = 0) in vec3 position;\n"
                            "uniform mat4 MVP;\n"
                            "void main() { gl_Position = MVP * vec4(position, 1.0); }\n";

const char* const kFragment = "#version 330\n"
                              "out vec4 color;\n"
                              "uniform float gain;\n"
                              "void main() { color = vec4(gain); }\n";

class KeProgramBuildTest : public testenv::GlTest {
protected:
    void TearDown() override
    {
        KeProgramBuild::IgnoreDriverThreadsForTests(false);
        GlTest::TearDown();
    }

    KeProgramBuild Start(const std::string& fragment = kFragment)
    {
        testenv::WriteTextFile(VertexPath(), kVertex);
        testenv::WriteTextFile(FragmentPath(), fragment);
        return {VertexPath(), FragmentPath()};
    }

    std::string VertexPath() const { return (m_folder.Path() / "Test.vert").string(); }
    std::string FragmentPath() const { return (m_folder.Path() / "Test.frag").string(); }

    // What a build at once prints.
    std::string AtOnce() const
    {
        return "Compiling shader : " + VertexPath() + "\nCompiling shader : " + FragmentPath() +
               "\nLinking program\n\n";
    }

    testenv::ScopedFolder m_folder{"programbuild"};
};

// What each step printed, step by step, until the build was done.
std::vector<std::string> StepsUntilDone(KeProgramBuild& build)
{
    std::vector<std::string> printed;
    bool done = false;
    while (!done && printed.size() < 100) {
        testing::internal::CaptureStdout();
        done = build.Step();
        printed.push_back(testing::internal::GetCapturedStdout());
    }
    return printed;
}

size_t Pieces(const std::string& printed)
{
    size_t pieces = 0;
    for (const char* piece : {"Compiling shader : ", "Linking program"}) {
        for (size_t at = printed.find(piece); at != std::string::npos; at = printed.find(piece, at + 1)) {
            ++pieces;
        }
    }
    return pieces;
}

} // namespace

// Whether or not the driver compiles on threads of its own, a step takes one
// piece at most (a compile or the link), and the steps print, in the end,
// what a build at once prints and give a program that works as its program.
TEST_F(KeProgramBuildTest, EachStepTakesOnePieceAndTheStepsEndInTheProgramABuildAtOnceGives)
{
    for (const bool ignoreDriverThreads : {false, true}) {
        SCOPED_TRACE(ignoreDriverThreads ? "without the driver's threads" : "as the driver offers");
        KeProgramBuild::IgnoreDriverThreadsForTests(ignoreDriverThreads);
        testing::internal::CaptureStdout();
        KeProgramBuild build = Start();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "a build began before its first step";
        EXPECT_FALSE(build.IsDone());
        const std::vector<std::string> steps = StepsUntilDone(build);
        ASSERT_TRUE(build.IsDone());
        EXPECT_GE(steps.size(), 3U);
        std::string printed;
        for (const std::string& step : steps) {
            EXPECT_LE(Pieces(step), 1U) << step;
            printed += step;
        }
        EXPECT_EQ(printed, AtOnce());
        KeShader shader(build);
        GLint status = GL_FALSE;
        glGetProgramiv(shader.Program(), GL_LINK_STATUS, &status);
        EXPECT_EQ(status, GL_TRUE);
        shader.AddUniform("gain");
        EXPECT_NE(shader.FindUniform("gain"), -1);
    }
}

// A program asked for before its build is done is finished at once, from
// where the steps left it.
TEST_F(KeProgramBuildTest, FinishTakesThePiecesLeftAtOnce)
{
    KeProgramBuild build = Start();
    testing::internal::CaptureStdout();
    build.Step();
    const std::string first = testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    KeShader shader(build);
    EXPECT_EQ(first + testing::internal::GetCapturedStdout(), AtOnce());
    GLint status = GL_FALSE;
    glGetProgramiv(shader.Program(), GL_LINK_STATUS, &status);
    EXPECT_EQ(status, GL_TRUE);
}

using KeProgramBuildDeathTest = KeProgramBuildTest;

// A file that does not compile stops the game naming it at the step that
// reads the compile's result, as a build at once does.
TEST_F(KeProgramBuildDeathTest, AFileThatDoesNotCompileStopsTheStepsNamingIt)
{
    EXPECT_EXIT(
        {
            KeProgramBuild build = Start("#version 330\nvoid main() { undeclared = 1; }\n");
            while (!build.Step()) {
            }
        },
        testing::ExitedWithCode(1),
        "Error: Shader file invalid: Could not compile shader file: '[^']*/Test\\.frag'\\.\n\n.*undeclared");
}

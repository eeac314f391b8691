/*
 * Builds a shader program in three pieces: the vertex shader, the fragment shader and the link.
 * Issue hands a piece to the driver, CheckAndMoveOn reads its result and sets the next stage, and
 * m_issued tells which of the two is due. Step moves on without waiting when the driver compiles
 * on its own threads, while Finish waits for what is left and hands the program over. A missing
 * file or a failed compile or link goes to KeFatalHalt. All of it needs the OpenGL context
 * current.
 */
#include "Screen/Shader/KeProgramBuild.h"

#include "App/KeAssert.h"
#include "App/KeFatalHalt.h"
#include "App/KeUtilities.h"
#include "Platform/FileSystem.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// Read only when a build is constructed, so a change leaves builds already under way as they are.
bool g_ignoreDriverThreads = false;

// The log of a failed compile or link, without the line end it ends in.
std::string Trimmed(std::string log)
{
    // OpenGL counts the closing null in the log's length, so it sits at the end of the string and
    // hides the line feed before it.
    while (!log.empty() && (log.back() == '\n' || log.back() == '\0')) {
        log.pop_back();
    }
    return log;
}

// Each line is appended after a line feed, so the source starts with one and
// ends without; CR LF files read the same as LF files.
std::string ReadSource(const std::string& path, const char* missingMessage, const std::string& errorSuffix)
{
    std::string contents;
    if (!platform::ReadWholeFile(path, contents)) {
        // The message serves as the format string and must hold exactly one %s, for the path.
        std::printf(missingMessage, path.c_str());
        KeFatalHalt("Error: Shader file not found", "Failed to open shader file: '" + path + "'." + errorSuffix);
    }
    std::string source;
    for (const std::string& line : SplitTextLines(contents)) {
        source += '\n';
        source += line;
    }
    return source;
}

// The defines go right after the #version line, which must stay first.
std::string WithDefines(const std::string& source, const std::string& defines)
{
    const size_t version = source.find("#version");
    // Source without a #version line comes back unchanged, without the defines.
    if (defines.empty() || version == std::string::npos) {
        return source;
    }
    const size_t lineEnd = source.find('\n', version);
    if (lineEnd == std::string::npos) {
        return source + "\n" + defines;
    }
    // "\n#version 330\nvoid main()" with "#define A" becomes "\n#version 330\n#define A\nvoid
    // main()".
    return source.substr(0, lineEnd + 1) + defines + "\n" + source.substr(lineEnd + 1);
}

void StartCompile(GLuint shader, const std::string& path, const std::string& source)
{
    std::printf("Compiling shader : %s\n", path.c_str());
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
}

void CheckCompile(GLuint shader, const std::string& path, const std::string& errorSuffix)
{
    GLint status = GL_FALSE;
    GLint logLength = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
    if (status == GL_FALSE) {
        // At least one character, so that there is room for the closing null even when the driver
        // reports no log.
        std::string log(static_cast<size_t>(std::max(logLength, 1)), '\0');
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        std::printf("%s", log.c_str());
        KeFatalHalt("Error: Shader file invalid",
                    "Could not compile shader file: '" + path + "'.\n\n" + Trimmed(log) + errorSuffix);
    }
}

// Returns with the link's outcome still unknown; CheckLink asks for it.
GLuint StartLink(GLuint vertexShader, GLuint fragmentShader)
{
    std::printf("Linking program\n");
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    return program;
}

// The log is printed whatever the outcome.
void CheckLink(GLuint program, const std::string& names, const std::string& errorSuffix)
{
    GLint logLength = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
    std::string log(static_cast<size_t>(std::max(logLength, 1)), '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    std::printf("%s\n", log.c_str());
    GLint status = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    if (status == GL_FALSE) {
        KeFatalHalt("Error: Shader files invalid",
                    "Could not link shader files: " + names + ".\n\n" + Trimmed(log) + errorSuffix);
    }
}

bool DriverCompilesOnItsThreads()
{
    // Either extension will do, as both use the same completion query. GLEW must be initialised
    // before a build is constructed, or its flags are not yet set.
    return !g_ignoreDriverThreads && (GLEW_KHR_parallel_shader_compile || GLEW_ARB_parallel_shader_compile);
}

} // namespace

KeProgramBuild::KeProgramBuild(std::string vertexPath, std::string fragmentPath, KeShaderOptions options)
    : m_vertexPath(std::move(vertexPath)), m_fragmentPath(std::move(fragmentPath)), m_options(std::move(options)),
      m_driverThreads(DriverCompilesOnItsThreads())
{
}

KeProgramBuild::~KeProgramBuild()
{
    // Deleting what the driver is still at is allowed: it drops the work.
    glDeleteShader(m_vertexShader);
    glDeleteShader(m_fragmentShader);
    glDeleteProgram(m_program);
}

void KeProgramBuild::IgnoreDriverThreadsForTests(bool ignore)
{
    g_ignoreDriverThreads = ignore;
}

// Returns true once the program is linked. With the driver's threads that is the fourth call at
// the earliest, since each call checks one piece and issues the next; without them it is the
// third.
bool KeProgramBuild::Step()
{
    return Advance(false);
}

uint32_t KeProgramBuild::Finish()
{
    // Finish may hand the program over once; a second call finds the stage Done with no program
    // left.
    KE_ASSERT(m_stage != Stage::Done || m_program != 0);
    while (!Advance(true)) {
    }
    // The caller owns the program from here, and the 0 left behind keeps the destructor from
    // deleting it.
    return std::exchange(m_program, 0);
}

bool KeProgramBuild::Advance(bool wait)
{
    if (m_issued) {
        // Reading the result of an unfinished piece would block, so Step leaves here and tries
        // again at its next call.
        if (!IsComplete(wait)) {
            return false;
        }
        CheckAndMoveOn();
    }
    if (m_stage == Stage::Done) {
        return true;
    }
    Issue();
    // Without the driver's threads the piece is done already: its result is read at once.
    if (!m_driverThreads) {
        CheckAndMoveOn();
    }
    return m_stage == Stage::Done;
}

void KeProgramBuild::Issue()
{
    switch (m_stage) {
    case Stage::Vertex: {
        // Both files are read first, so that a missing one stops the program before anything is compiled.
        const std::string& suffix = m_options.errorSuffix;
        const std::string vertexSource =
            WithDefines(ReadSource(m_vertexPath, "Vertex Shader not found: %s\n", suffix), m_options.vertexDefines);
        // Kept in a member because the fragment shader is compiled by a later call than the one
        // that reads it.
        m_fragmentSource = WithDefines(ReadSource(m_fragmentPath, "Fragment Shader not found: %s\n", suffix),
                                       m_options.fragmentDefines);
        m_vertexShader = glCreateShader(GL_VERTEX_SHADER);
        m_fragmentShader = glCreateShader(GL_FRAGMENT_SHADER);
        StartCompile(m_vertexShader, m_vertexPath, vertexSource);
        break;
    }
    case Stage::Fragment:
        StartCompile(m_fragmentShader, m_fragmentPath, m_fragmentSource);
        // OpenGL has made its own copy of the text by now.
        m_fragmentSource.clear();
        break;
    case Stage::Link: m_program = StartLink(m_vertexShader, m_fragmentShader); break;
    case Stage::Done: KE_ASSERT(false); break;
    }
    m_issued = true;
}

bool KeProgramBuild::IsComplete(bool wait) const
{
    // When waiting, the status query in CheckCompile or CheckLink blocks until the driver is done,
    // so no polling is needed.
    if (wait || !m_driverThreads) {
        return true;
    }
    GLint complete = GL_FALSE;
    if (m_stage == Stage::Link) {
        glGetProgramiv(m_program, GL_COMPLETION_STATUS_KHR, &complete);
    } else {
        glGetShaderiv(m_stage == Stage::Vertex ? m_vertexShader : m_fragmentShader, GL_COMPLETION_STATUS_KHR,
                      &complete);
    }
    return complete == GL_TRUE;
}

void KeProgramBuild::CheckAndMoveOn()
{
    const std::string& suffix = m_options.errorSuffix;
    switch (m_stage) {
    case Stage::Vertex:
        CheckCompile(m_vertexShader, m_vertexPath, suffix);
        m_stage = Stage::Fragment;
        break;
    case Stage::Fragment:
        CheckCompile(m_fragmentShader, m_fragmentPath, suffix);
        m_stage = Stage::Link;
        break;
    case Stage::Link:
        CheckLink(m_program, "'" + m_vertexPath + "' and '" + m_fragmentPath + "'", suffix);
        // They stay attached to the program, which keeps them until it goes.
        glDeleteShader(m_vertexShader);
        glDeleteShader(m_fragmentShader);
        // Set to 0 so that the destructor does not delete the names again, which OpenGL may have
        // given to other shaders by then.
        m_vertexShader = 0;
        m_fragmentShader = 0;
        m_stage = Stage::Done;
        break;
    case Stage::Done: KE_ASSERT(false); break;
    }
    // Lets the next Advance issue the stage just set.
    m_issued = false;
}

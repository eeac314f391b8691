#include "Screen/Shader/KeShader.h"

#include "App/KeAssert.h"
#include "App/KeFatalHalt.h"
#include "App/KeUtilities.h"
#include "Platform/FileSystem.h"
#include "Screen/KeDrawStats.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdio>

namespace {

// The log of a failed compile or link, without the line end it ends in.
std::string Trimmed(std::string log)
{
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
    if (defines.empty() || version == std::string::npos) {
        return source;
    }
    const size_t lineEnd = source.find('\n', version);
    if (lineEnd == std::string::npos) {
        return source + "\n" + defines;
    }
    return source.substr(0, lineEnd + 1) + defines + "\n" + source.substr(lineEnd + 1);
}

void Compile(GLuint shader, const std::string& path, const std::string& source, const std::string& errorSuffix)
{
    std::printf("Compiling shader : %s\n", path.c_str());
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint status = GL_FALSE;
    GLint logLength = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
    if (status == GL_FALSE) {
        std::string log(static_cast<size_t>(std::max(logLength, 1)), '\0');
        glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
        std::printf("%s", log.c_str());
        KeFatalHalt("Error: Shader file invalid",
                    "Could not compile shader file: '" + path + "'.\n\n" + Trimmed(log) + errorSuffix);
    }
}

GLuint Link(GLuint vertexShader, GLuint fragmentShader, const std::string& names, const std::string& errorSuffix)
{
    std::printf("Linking program\n");
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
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
    return program;
}

} // namespace

std::unique_ptr<KeShader> KeShader::MakeShadowMap(const std::string& errorSuffix, Casters casters)
{
    const char* const defines = casters == Casters::Opaque    ? "#define OPAQUE_ONLY"
                                : casters == Casters::Layered ? "#define TEXTURE_LAYERS"
                                                              : "";
    auto shader = std::make_unique<KeShader>("Shaders/ShadowMapShader/ShadowMapShader.vert",
                                             "Shaders/ShadowMapShader/ShadowMapShader.frag",
                                             KeShaderOptions{.errorSuffix = errorSuffix, .fragmentDefines = defines});
    shader->AddUniform("MVP");
    shader->AddUniform("textureID");
    shader->AddUniform("layerTextureID");
    shader->UseLayersOnUnit(kLayerTextureUnit);
    return shader;
}

KeShader::KeShader(const std::string& vertexPath, const std::string& fragmentPath, const KeShaderOptions& options)
    : m_program(BuildProgram(vertexPath, fragmentPath, options))
{
}

KeShader::~KeShader()
{
    DeleteProgram();
}

template <typename Set>
void KeShader::WhileCurrent(const Set& set) const
{
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    glUseProgram(m_program);
    set();
    // A program deleted while it was current is gone once another is made
    // current: then none is.
    const auto previous = static_cast<GLuint>(current);
    glUseProgram(glIsProgram(previous) == GL_TRUE ? previous : 0);
}

void KeShader::UseLayersOnUnit(int32_t unit) const
{
    WhileCurrent([this, unit] { SetUniform1i("layerTextureID", unit); });
}

void KeShader::SetStartValue(const std::string& name, float value) const
{
    WhileCurrent([this, &name, value] { SetUniform1f(name, value); });
}

void KeShader::Use() const
{
    glUseProgram(m_program);
    KeDrawStats::CountStateChanges(1);
}

uint32_t KeShader::BuildProgram(const std::string& vertexPath, const std::string& fragmentPath,
                                const KeShaderOptions& options)
{
    const GLuint vertexShader = glCreateShader(GL_VERTEX_SHADER);
    const GLuint fragmentShader = glCreateShader(GL_FRAGMENT_SHADER);
    const std::string& errorSuffix = options.errorSuffix;
    const std::string vertexSource =
        WithDefines(ReadSource(vertexPath, "Vertex Shader not found: %s\n", errorSuffix), options.vertexDefines);
    const std::string fragmentSource =
        WithDefines(ReadSource(fragmentPath, "Fragment Shader not found: %s\n", errorSuffix), options.fragmentDefines);
    Compile(vertexShader, vertexPath, vertexSource, errorSuffix);
    Compile(fragmentShader, fragmentPath, fragmentSource, errorSuffix);
    const GLuint program =
        Link(vertexShader, fragmentShader, "'" + vertexPath + "' and '" + fragmentPath + "'", errorSuffix);
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    return program;
}

void KeShader::AddUniform(const std::string& name)
{
    std::erase_if(m_uniforms, [&name](const Uniform& uniform) { return uniform.name == name; });
    m_uniforms.push_back({name, glGetUniformLocation(m_program, name.c_str())});
}

const KeShader::Uniform* KeShader::Lookup(const std::string& name) const
{
    const auto found = std::find_if(m_uniforms.begin(), m_uniforms.end(),
                                    [&name](const Uniform& uniform) { return uniform.name == name; });
    return found == m_uniforms.end() ? nullptr : &*found;
}

int32_t KeShader::FindUniform(const std::string& name) const
{
    const Uniform* uniform = Lookup(name);
    return uniform ? uniform->location : NotRegistered;
}

int32_t KeShader::RegisteredLocation(const std::string& name) const
{
    // Registration is tracked apart from the location, so a uniform that
    // really sits at location 255 is set like any other.
    const Uniform* uniform = Lookup(name);
    KE_ASSERT(uniform != nullptr);
    return uniform->location;
}

void KeShader::SetUniform1i(const std::string& name, int32_t value) const
{
    glUniform1i(RegisteredLocation(name), value);
}

void KeShader::SetUniform1f(const std::string& name, float value) const
{
    glUniform1f(RegisteredLocation(name), value);
}

void KeShader::SetUniform2f(const std::string& name, float x, float y) const
{
    glUniform2f(RegisteredLocation(name), x, y);
}

void KeShader::SetUniform3f(const std::string& name, float x, float y, float z) const
{
    glUniform3f(RegisteredLocation(name), x, y, z);
}

void KeShader::SetUniformMatrix4(const std::string& name, const float* matrix) const
{
    glUniformMatrix4fv(RegisteredLocation(name), 1, GL_FALSE, matrix);
}

void KeShader::DeleteProgram()
{
    glDeleteProgram(m_program);
    m_program = 0;
}

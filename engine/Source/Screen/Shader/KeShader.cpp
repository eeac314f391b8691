/*
 * Wraps one linked GL program with a list of uniform names and their locations. The program comes
 * from KeProgramBuild::Finish, through a build made on the spot or one the caller has begun
 * earlier, and belongs to the object until DeleteProgram. A name must go through AddUniform before
 * a setter takes it, and the setters write to whichever program is current, so Use or WhileCurrent
 * comes first.
 */
#include "Screen/Shader/KeShader.h"

#include "App/KeAssert.h"
#include "Screen/KeDrawStats.h"
#include "Screen/Shader/KeProgramBuild.h"

#include <GL/glew.h>

#include <algorithm>

std::unique_ptr<KeProgramBuild> KeShader::StartShadowMap(const std::string& errorSuffix, Casters casters)
{
    const char* const defines = casters == Casters::Opaque    ? "#define OPAQUE_ONLY"
                                : casters == Casters::Layered ? "#define TEXTURE_LAYERS"
                                                              : "";
    // Only the fragment shader gets the define; the vertex shader is built the same for all
    // casters.
    return std::make_unique<KeProgramBuild>("Shaders/ShadowMapShader/ShadowMapShader.vert",
                                            "Shaders/ShadowMapShader/ShadowMapShader.frag",
                                            KeShaderOptions{.errorSuffix = errorSuffix, .fragmentDefines = defines});
}

std::unique_ptr<KeShader> KeShader::MakeShadowMap(const std::string& errorSuffix, Casters casters)
{
    // The temporary build lives to the end of this statement, long enough for the constructor to
    // call Finish; once the program is handed over, the build's destructor leaves it alone.
    return MakeShadowMap(*StartShadowMap(errorSuffix, casters));
}

std::unique_ptr<KeShader> KeShader::MakeShadowMap(KeProgramBuild& build)
{
    auto shader = std::make_unique<KeShader>(build);
    shader->AddUniform("MVP");
    shader->AddUniform("textureID");
    shader->AddUniform("layerTextureID");
    // Has to follow the AddUniform of "layerTextureID", because the setter asserts that the name
    // is registered. In a program without that uniform the location is -1, which glUniform1i
    // ignores.
    shader->UseLayersOnUnit(kLayerTextureUnit);
    return shader;
}

KeShader::KeShader(const std::string& vertexPath, const std::string& fragmentPath, const KeShaderOptions& options)
    : m_program(BuildProgram(vertexPath, fragmentPath, options))
{
}

KeShader::KeShader(KeProgramBuild& build) : m_program(build.Finish()) {}

KeShader::~KeShader()
{
    DeleteProgram();
}

template <typename Set>
void KeShader::WhileCurrent(const Set& set) const
{
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    // Calls GL directly, so unlike Use this switch is not counted in KeDrawStats.
    glUseProgram(m_program);
    set();
    // A program deleted while it was current is gone once another is made
    // current: then none is.
    const auto previous = static_cast<GLuint>(current);
    // glIsProgram is false for 0 too, so a call that began with no program current ends that way.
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
    return KeProgramBuild(vertexPath, fragmentPath, options).Finish();
}

void KeShader::AddUniform(const std::string& name)
{
    // Erasing first keeps names unique, so the first match in Lookup is the only one, and a
    // repeated call asks GL for the location afresh.
    std::erase_if(m_uniforms, [&name](const Uniform& uniform) { return uniform.name == name; });
    m_uniforms.push_back({name, glGetUniformLocation(m_program, name.c_str())});
}

// The pointer leads into m_uniforms, so the next AddUniform may leave it dangling; use it at once.
const KeShader::Uniform* KeShader::Lookup(const std::string& name) const
{
    const auto found = std::find_if(m_uniforms.begin(), m_uniforms.end(),
                                    [&name](const Uniform& uniform) { return uniform.name == name; });
    return found == m_uniforms.end() ? nullptr : &*found;
}

// A registered name without an active uniform gives -1, not NotRegistered.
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
    // GL ignores a delete of 0, so zeroing the handle lets the destructor run harmlessly after an
    // explicit DeleteProgram.
    glDeleteProgram(m_program);
    m_program = 0;
}

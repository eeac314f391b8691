#pragma once

#include "Screen/Shader/KeShaderOptions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KeProgramBuild;

// One OpenGL program made from a vertex and a fragment shader file, with the
// uniforms its users set by name. Every program declares its vertex inputs at
// the attribute locations 0 position, 1 texture coordinate, 2 normal and
// 3 face index (an integer); an instanced one has its instance's columns from
// location 3 on instead (KeQuadInstance). Needs the OpenGL context to be current.
class KeShader {
public:
    // FindUniform's answer for a name that was never registered.
    static constexpr int32_t NotRegistered = 255;

    KeShader(const std::string& vertexPath, const std::string& fragmentPath, const KeShaderOptions& options = {});
    // The build's program, once the build has taken the pieces it has left.
    explicit KeShader(KeProgramBuild& build);
    KeShader(const KeShader&) = delete;
    KeShader& operator=(const KeShader&) = delete;
    ~KeShader();

    // The texture unit of the array texture that batched cubes take their
    // pictures from (units 0 and 1 hold a block's picture and the shadow map).
    static constexpr int32_t kLayerTextureUnit = 2;

    // The casters a depth pass's program serves: those with a picture of
    // their own, the level's batched cubes (pictures from the array texture),
    // or those whose every texel is opaque (drawn without reading a picture).
    enum class Casters { Pictured, Layered, Opaque };

    // The shadow map's depth pass: its program with the uniforms it sets,
    // built at once, or from the build StartShadowMap begins.
    static std::unique_ptr<KeShader> MakeShadowMap(const std::string& errorSuffix = "",
                                                   Casters casters = Casters::Pictured);
    static std::unique_ptr<KeProgramBuild> StartShadowMap(const std::string& errorSuffix, Casters casters);
    static std::unique_ptr<KeShader> MakeShadowMap(KeProgramBuild& build);

    // Compiles both files and links them, all at once (KeProgramBuild takes
    // a piece at a time). A file that cannot be read, does not compile or
    // does not link stops the program with a message that names the file, as
    // a missing picture or sound does: drawing without its program would show
    // a blank screen.
    static uint32_t BuildProgram(const std::string& vertexPath, const std::string& fragmentPath,
                                 const KeShaderOptions& options = {});

    // Registers the name with its current location (-1 when the program has
    // no such active uniform); a name registered again moves to the end.
    void AddUniform(const std::string& name);
    int32_t FindUniform(const std::string& name) const;

    // Set a registered uniform on the current program (the caller makes this
    // program current first); an unregistered name fails an assertion.
    void SetUniform1i(const std::string& name, int32_t value) const;
    void SetUniform1f(const std::string& name, float value) const;
    void SetUniform2f(const std::string& name, float x, float y) const;
    void SetUniform3f(const std::string& name, float x, float y, float z) const;
    // Column by column, not transposed.
    void SetUniformMatrix4(const std::string& name, const float* matrix) const;

    void DeleteProgram();
    uint32_t Program() const { return m_program; }
    // Makes this program current.
    void Use() const;
    // Points the registered "layerTextureID" at the unit; the current
    // program stays current.
    void UseLayersOnUnit(int32_t unit) const;
    // Sets a registered float uniform of this program, for its first draws;
    // the current program stays current.
    void SetStartValue(const std::string& name, float value) const;

private:
    // Runs set with this program current, then makes current again the one that was.
    template <typename Set>
    void WhileCurrent(const Set& set) const;

    struct Uniform {
        std::string name;
        int32_t location;
    };
    // The location of a registered name; asserts that it is registered.
    int32_t RegisteredLocation(const std::string& name) const;
    const Uniform* Lookup(const std::string& name) const;

    uint32_t m_program;
    std::vector<Uniform> m_uniforms;
};

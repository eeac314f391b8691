#pragma once

#include <glm/glm.hpp>

#include <cstdint>

class KeShader;
class KeTexture;

// The per-draw values of one block: matrices, texture, opacity and colour,
// queued by the 3D map and applied to the block or shadow-map program.
class KeDrawUniforms {
public:
    // Identity matrices, colour 0, no texture, opaque.
    KeDrawUniforms() = default;

    static KeDrawUniforms FromValues(const glm::mat4& mvp, const glm::mat4& lightMvp, const glm::mat4& model,
                                     KeTexture* texture, float alpha, uint32_t colour);

    // Sets the record's uniforms on shader, which must be current; the shadow
    // pass sets only "MVP" and "textureID".
    void Apply(const KeShader* shader, bool shadowPass) const;

    const glm::mat4& Mvp() const { return m_mvp; }
    const glm::mat4& LightMvp() const { return m_lightMvp; }
    const glm::mat4& Model() const { return m_model; }
    KeTexture* Texture() const { return m_texture; }
    float Alpha() const { return m_alpha; }
    uint32_t Colour() const { return m_colour; }

    void SetMvp(const glm::mat4& mvp) { m_mvp = mvp; }

private:
    glm::mat4 m_mvp{1.0f};
    glm::mat4 m_lightMvp{1.0f};
    glm::mat4 m_model{1.0f};
    KeTexture* m_texture = nullptr;
    float m_alpha = 1.0f;
    uint32_t m_colour = 0;
};

/*
 * Stores one draw's values and later writes them to a shader as uniforms. The shadow pass needs
 * only the transform and the sampler, so Apply returns early there. The texture is not bound here:
 * the sampler is pointed at unit 0, and binding is left to the caller.
 */
#include "Screen/KeDrawUniforms.h"

#include "Screen/Shader/KeShader.h"

#include <glm/gtc/type_ptr.hpp>

KeDrawUniforms KeDrawUniforms::FromValues(const glm::mat4& mvp, const glm::mat4& lightMvp, const glm::mat4& model,
                                          KeTexture* texture, float alpha, uint32_t colour)
{
    KeDrawUniforms record;
    record.m_mvp = mvp;
    record.m_lightMvp = lightMvp;
    record.m_model = model;
    record.m_texture = texture;
    record.m_alpha = alpha;
    record.m_colour = colour;
    return record;
}

void KeDrawUniforms::Apply(const KeShader* shader, bool shadowPass) const
{
    shader->SetUniformMatrix4("MVP", glm::value_ptr(m_mvp));
    if (shadowPass) {
        shader->SetUniform1i("textureID", 0);
        return;
    }
    shader->SetUniformMatrix4("lightMVP", glm::value_ptr(m_lightMvp));
    shader->SetUniform1i("useTexture", m_texture ? 1 : 0);
    shader->SetUniform1i("textureID", 0);
    shader->SetUniform1f("alpha", m_alpha);
    // Red is in bits 16 to 23: 0xFF8000 gives 1.0, about 0.502 and 0.0. The top byte is ignored.
    shader->SetUniform3f("drawColor", static_cast<float>((m_colour >> 16) & 0xFF) / 255.0f,
                         static_cast<float>((m_colour >> 8) & 0xFF) / 255.0f,
                         static_cast<float>(m_colour & 0xFF) / 255.0f);
    shader->SetUniformMatrix4("ModelMatrix", glm::value_ptr(m_model));
}

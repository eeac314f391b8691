#pragma once

#include <cstdint>

// The depth-only target of the shadow pass: the scene is drawn into it from
// the light, and its depth texture is then bound with depth comparison for
// the block program. Target size: width and height times the scale.
class KeShadowMap {
public:
    KeShadowMap(uint32_t width, uint32_t height, float scale);
    KeShadowMap(const KeShadowMap&) = delete;
    KeShadowMap& operator=(const KeShadowMap&) = delete;
    ~KeShadowMap();

    // false, with the incomplete framebuffer left bound, when it cannot be completed.
    bool Init(uint32_t width, uint32_t height);
    // Binds the target with its viewport and clears its depth.
    void BeginPass() const;
    // The same without the clear: the depth kept stays, for drawing on parts of it.
    void Bind() const;
    // unit is GL_TEXTUREi; raw binds it for reading depth values instead of comparing.
    void BindDepthTexture(int32_t unit, bool raw) const;
    void Release();

    uint32_t Framebuffer() const { return m_framebuffer; }
    uint32_t DepthTexture() const { return m_depthTexture; }
    int32_t TargetWidth() const;
    int32_t TargetHeight() const;

private:
    uint32_t m_framebuffer = 0;
    uint32_t m_depthTexture = 0;
    uint32_t m_width;
    uint32_t m_height;
    float m_scale;
};

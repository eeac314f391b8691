#pragma once

#include "ChurnOptions.h"
#include "Screen/KePixelRect.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KeScreen;
class KeShader;
class KeShadowMap;
class KeSurface;
class KeTexture;
class KeTextureRenderer;

namespace churn {

// The 3D race's frame as the driver sees it, on the engine's own screen
// layer: the shadow map of four times the screen's side bound, its changed
// parts cleared and drawn one by one (many bins, long rasterisation), the
// multisampled scene target bound and its parts drawn with the shadow lookups,
// the scene resolved part by part, and the screen presented over it.
class ChurnFrame {
public:
    ChurnFrame(KeScreen& screen, const ChurnOptions& options);
    ~ChurnFrame();
    ChurnFrame(const ChurnFrame&) = delete;
    ChurnFrame& operator=(const ChurnFrame&) = delete;

    // One frame: the offscreen passes, then the present.
    void Run();
    // Framebuffer switches made so far (binds of another target and blits).
    int64_t Switches() const { return m_switches; }
    int64_t Frames() const { return m_frames; }
    // The scene as the last pass resolved it, top row first; false when it could not be written.
    bool WriteScene(const std::string& path) const;

private:
    // Where the parts of this pass lie, in the shadow map's pixels; they
    // wander as the casters of a race do.
    std::vector<KePixelRect> ShadowParts() const;
    void DrawShadowPass(const std::vector<KePixelRect>& parts);
    void DrawScenePass(const std::vector<KePixelRect>& parts);
    void Resolve(const std::vector<KePixelRect>& parts);
    void Present();
    void DrawCasters(const KeShader& program, bool shadowPass) const;

    KeScreen& m_screen;
    ChurnOptions m_options;
    std::unique_ptr<KeShadowMap> m_shadowMap;
    std::unique_ptr<KeTextureRenderer> m_sceneTarget;
    std::unique_ptr<KeShader> m_shadowProgram;
    std::unique_ptr<KeShader> m_blockProgram;
    std::unique_ptr<KeSurface> m_picture;
    std::unique_ptr<KeTexture> m_texture;
    std::vector<glm::mat4> m_casterModels;
    glm::mat4 m_lightViewProjection{1.0f};
    glm::mat4 m_cameraViewProjection{1.0f};
    int64_t m_switches = 0;
    int64_t m_frames = 0;
    int64_t m_passes = 0;
};

} // namespace churn

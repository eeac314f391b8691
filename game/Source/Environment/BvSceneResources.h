#pragma once

#include <cstdint>
#include <memory>

struct BvRenderTarget;
class KeShader;
class KeShadowMap;
class KeSurface;
class KeTexture;
class KeTextureRenderer;

// The OpenGL objects of the 3D view: the block program with its uniforms, the
// shadow map, the off-screen scene target, and what is read back from the
// scene target (the last frame held for the level editor, and the editor's
// cell-identification picture). Made only when the screen has OpenGL.
class BvSceneResources {
public:
    BvSceneResources();
    BvSceneResources(const BvSceneResources&) = delete;
    BvSceneResources& operator=(const BvSceneResources&) = delete;
    ~BvSceneResources();

    void Create(const BvRenderTarget& target);
    // The program and both targets; the read-back pictures stay.
    void ReleaseTargets();
    void ReleaseCaptures();
    // The shadow map, the scene target and the read-back pictures: about
    // 30 MB that only a 3D frame needs. The next one makes them again.
    void ReleaseFrameTargets();
    bool HasFrameTargets() const { return m_shadowMap != nullptr || m_sceneTarget != nullptr; }

    bool Exists() const { return m_blockShader != nullptr; }
    KeShader* BlockShader() const { return m_blockShader.get(); }
    KeShader* ShadowProgram() const { return m_shadowProgram; }
    // The same programs for what is opaque throughout: nothing discarded, so
    // fragments behind those drawn already are dropped before shading.
    KeShader* OpaqueBlockShader() const { return m_opaqueBlockShader.get(); }
    KeShader* OpaqueShadowProgram() const { return m_opaqueShadowProgram.get(); }
    // The opaque block program without the shadow lookups, for frames
    // without shadows: it draws the same pixels as the one with them.
    KeShader* UnshadowedBlockShader() const { return m_unshadowedBlockShader.get(); }
    // The block program without the shadow lookups, for squares that no
    // shadow can reach.
    KeShader* ShadowlessBlockShader() const { return m_shadowlessBlockShader.get(); }
    // Those two for squares drawn many in one draw, each placed and coloured
    // by its instance (KePrimitives::DrawQuads) in place of the uniforms.
    KeShader* SquaresShader() const { return m_squaresShader.get(); }
    KeShader* ShadowlessSquaresShader() const { return m_shadowlessSquaresShader.get(); }
    // Each of the programs above for the level's batched cubes, whose
    // pictures are layers of one array texture.
    KeShader* LayerBlockShader() const { return m_layerBlockShader.get(); }
    KeShader* LayerShadowProgram() const { return m_layerShadowProgram.get(); }
    KeShader* OpaqueLayerBlockShader() const { return m_opaqueLayerBlockShader.get(); }
    KeShader* UnshadowedLayerBlockShader() const { return m_unshadowedLayerBlockShader.get(); }
    // Both targets are made when the first 3D frame asks for one: together
    // they hold about 30 MB that the menus never touch.
    KeShadowMap* ShadowMap();
    KeTextureRenderer* SceneTarget();
    // The shadow map's size before its scale: the screen's.
    int32_t ShadowMapWidth() const { return m_width; }
    int32_t ShadowMapHeight() const { return m_height; }
    // Its texels.
    int32_t ShadowMapTargetWidth() const;
    int32_t ShadowMapTargetHeight() const;
    // How often the targets were made: a target made again holds nothing.
    int64_t TargetsMade() const { return m_targetsMade; }

    // The scene as a texture for the screen, which shows unit 1 as the scene.
    void CaptureFrame();
    void CapturePickPicture();
    KeTexture* CapturedFrame() const { return m_capturedFrame.get(); }
    // Top row first; none before the first capture.
    const KeSurface* PickPicture() const { return m_pickPicture.get(); }

private:
    void CreateTargets();

    std::unique_ptr<KeShader> m_blockShader;
    // The screen's; not owned.
    KeShader* m_shadowProgram = nullptr;
    std::unique_ptr<KeShader> m_opaqueBlockShader;
    std::unique_ptr<KeShader> m_opaqueShadowProgram;
    std::unique_ptr<KeShader> m_unshadowedBlockShader;
    std::unique_ptr<KeShader> m_shadowlessBlockShader;
    std::unique_ptr<KeShader> m_squaresShader;
    std::unique_ptr<KeShader> m_shadowlessSquaresShader;
    std::unique_ptr<KeShader> m_layerBlockShader;
    std::unique_ptr<KeShader> m_layerShadowProgram;
    std::unique_ptr<KeShader> m_opaqueLayerBlockShader;
    std::unique_ptr<KeShader> m_unshadowedLayerBlockShader;
    std::unique_ptr<KeShadowMap> m_shadowMap;
    std::unique_ptr<KeTextureRenderer> m_sceneTarget;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int64_t m_targetsMade = 0;
    std::unique_ptr<KeSurface> m_capturedPicture;
    std::unique_ptr<KeTexture> m_capturedFrame;
    std::unique_ptr<KeSurface> m_pickPicture;
};

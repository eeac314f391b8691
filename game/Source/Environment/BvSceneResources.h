#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

struct BvRenderTarget;
class KeProgramBuild;
class KeShader;
class KeShadowMap;
class KeSurface;
class KeTexture;
class KeTextureRenderer;

// The OpenGL objects of the 3D view: the block program's variants with their
// uniforms, the shadow map, the off-screen scene target, and what is read back
// from the scene target (the last frame held for the level editor, and the
// editor's cell-identification picture). Made only when the screen has OpenGL.
// The menus draw with none of the programs: while they run, BuildAhead makes
// the targets and builds the programs a piece a frame, so that the first 3D
// frame finds them all. One asked for before its build is done is finished by
// the call that asks, which then waits for it; a target not made yet is made
// by the first call that asks for it.
class BvSceneResources {
public:
    BvSceneResources();
    BvSceneResources(const BvSceneResources&) = delete;
    BvSceneResources& operator=(const BvSceneResources&) = delete;
    ~BvSceneResources();

    // Takes the target's sizes and the screen's shadow-map program; links nothing.
    void Create(const BvRenderTarget& target);
    // The scene target; then one piece of the build of the first program not
    // linked yet (a file read and compiled, or the link), or a look at
    // whether the driver has done the last piece; once all are linked, the
    // shadow map. Nothing once all that is done.
    void BuildAhead();
    bool BuiltAhead() const { return AllLinked() && m_shadowMap != nullptr && m_sceneTarget != nullptr; }
    // The programs and both targets; the read-back pictures stay.
    void ReleaseTargets();
    void ReleaseCaptures();
    // The shadow map, the scene target and the read-back pictures: about
    // 30 MB that only the 3D view needs. BuildAhead, or the next 3D frame,
    // makes the targets again.
    void ReleaseFrameTargets();
    bool HasFrameTargets() const { return m_shadowMap != nullptr || m_sceneTarget != nullptr; }
    bool HasSceneTarget() const { return m_sceneTarget != nullptr; }

    bool Exists() const { return m_shadowProgram != nullptr; }
    KeShader* BlockShader() const { return Linked(Program::Block); }
    KeShader* ShadowProgram() const { return m_shadowProgram; }
    // The same programs for what is opaque throughout: nothing discarded, so
    // fragments behind those drawn already are dropped before shading.
    KeShader* OpaqueBlockShader() const { return Linked(Program::OpaqueBlock); }
    KeShader* OpaqueShadowProgram() const { return Linked(Program::OpaqueShadow); }
    // The opaque block program without the shadow lookups, for frames
    // without shadows: it draws the same pixels as the one with them.
    KeShader* UnshadowedBlockShader() const { return Linked(Program::UnshadowedBlock); }
    // The block program and the one without shadow lookups for squares drawn
    // many in one draw, each placed and coloured by its instance (KePrimitives::DrawQuads) in place of the uniforms.
    KeShader* SquaresShader() const { return Linked(Program::Squares); }
    KeShader* ShadowlessSquaresShader() const { return Linked(Program::ShadowlessSquares); }
    // Each of the programs above for the level's batched cubes, whose
    // pictures are layers of one array texture.
    KeShader* LayerBlockShader() const { return Linked(Program::LayerBlock); }
    KeShader* LayerShadowProgram() const { return Linked(Program::LayerShadow); }
    KeShader* OpaqueLayerBlockShader() const { return Linked(Program::OpaqueLayerBlock); }
    KeShader* UnshadowedLayerBlockShader() const { return Linked(Program::UnshadowedLayerBlock); }
    // How many of the programs above are linked (the shadow-map program,
    // the screen's, not counted).
    int32_t LinkedPrograms() const;
    bool AllLinked() const { return LinkedPrograms() == static_cast<int32_t>(kPrograms); }
    // Each target is made ahead, or when a 3D frame first asks for it.
    KeShadowMap* ShadowMap();
    KeTextureRenderer* SceneTarget();
    // The shadow map's size before its scale: the screen's.
    int32_t ShadowMapWidth() const { return m_width; }
    int32_t ShadowMapHeight() const { return m_height; }
    // Its texels.
    int32_t ShadowMapTargetWidth() const;
    int32_t ShadowMapTargetHeight() const;
    // How often a target was made.
    int64_t TargetsMade() const { return m_targetsMade; }
    // Something was drawn on the targets outside the 3D view.
    void TargetsDrawnOver() { ++m_targetsDrawnOver; }
    // Changes whenever the targets lose what the 3D view drew on them: made
    // again, or drawn over.
    int64_t TargetsGeneration() const { return m_targetsMade + m_targetsDrawnOver; }

    // The scene as a texture for the screen, which shows unit 1 as the scene.
    void CaptureFrame();
    void CapturePickPicture();
    KeTexture* CapturedFrame() const { return m_capturedFrame.get(); }
    // Top row first; none before the first capture.
    const KeSurface* PickPicture() const { return m_pickPicture.get(); }

private:
    enum class Program {
        Block,
        OpaqueBlock,
        UnshadowedBlock,
        Squares,
        ShadowlessSquares,
        LayerBlock,
        OpaqueLayerBlock,
        UnshadowedLayerBlock,
        OpaqueShadow,
        LayerShadow,
        Count
    };
    static constexpr auto kPrograms = static_cast<size_t>(Program::Count);

    // Built by the first call that finds it not built ahead, from const draws too.
    KeShader* Linked(Program program) const;
    static std::unique_ptr<KeProgramBuild> StartBuild(Program program);
    // The program of the build, with the uniforms its draws set.
    static std::unique_ptr<KeShader> Complete(Program program, KeProgramBuild& build);
    void MakeShadowMap();
    void MakeSceneTarget();

    mutable std::array<std::unique_ptr<KeShader>, kPrograms> m_programs;
    // The builds begun and not yet done, by program.
    mutable std::array<std::unique_ptr<KeProgramBuild>, kPrograms> m_builds;
    // The screen's; not owned.
    KeShader* m_shadowProgram = nullptr;
    std::unique_ptr<KeShadowMap> m_shadowMap;
    std::unique_ptr<KeTextureRenderer> m_sceneTarget;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int64_t m_targetsMade = 0;
    int64_t m_targetsDrawnOver = 0;
    std::unique_ptr<KeSurface> m_capturedPicture;
    std::unique_ptr<KeTexture> m_capturedFrame;
    std::unique_ptr<KeSurface> m_pickPicture;
};

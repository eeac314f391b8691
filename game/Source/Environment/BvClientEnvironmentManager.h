#pragma once

#include "Core/BvAppState.h"
#include "Environment/BvBlockDraw.h"
#include "Environment/BvDrawRehearsal.h"
#include "Environment/BvFinishRainbow.h"
#include "Environment/BvFireAnimation.h"
#include "Environment/BvMapSprites.h"
#include "Environment/BvMapView2D.h"
#include "Environment/BvMapView3D.h"
#include "Environment/BvRaceView.h"
#include "Environment/BvRenderTarget.h"
#include "Environment/BvSceneResources.h"
#include "Environment/CoreEnvironmentManager/BvCoreEnvironmentManager.h"
#include "Screen/KeColours.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BvBlockSprite;
class BvGameLinks;
class KeDrawUniforms;
class KeImage;
class KeShader;
class KeSurface;
class KeTexture;

// The map store extended with everything the game draws a level with: the
// tile pictures and their textures, the 2D view on software surfaces, the 3D
// view of cubes with a shadow map, and the animations of both (spinning
// pickups, the camera's glide, the rainbow Finish and the fire). The
// coordinator owns the one instance; every other part reaches it through the
// coordinator. The application state, the options and the frame time it
// draws and steps by are those of the game it is made on.
class BvClientEnvironmentManager : public BvCoreEnvironmentManager {
public:
    // The 3D camera's distance beyond its nearest when a level comes in; it
    // glides in from there.
    static constexpr float kIntroZoom = 7.0f;

    // Draws on the game's screen.
    explicit BvClientEnvironmentManager(BvGameLinks& game);
    // Draws on the given target (tests: a plain surface, or OpenGL without a screen).
    BvClientEnvironmentManager(BvGameLinks& game, const BvRenderTarget& target);
    ~BvClientEnvironmentManager() override;

    // Halts when there is no tour at all.
    bool Initialize() override;
    // Each of these also forgets what the 3D view cached for the cells changed.
    void ClearGrid() override;
    void SetBlockSize(int32_t size) override;
    void SetCell(int32_t x, int32_t y, BvTileCode code) override;
    // A random plain block, 1 to 5.
    int32_t GeneratedBlockType() override;
    // Every Red Gate opens, and the map is drawn anew.
    void OpenRedGates() override;
    // Always ends the program.
    void ReportError(const std::string& message) override;

    // Makes a level the current one, with the view made ready for it.
    void LoadLevel(int32_t index, bool fromDownloads);

    // ---- Drawing, called by the coordinator's frame in the level editor and the race.

    // Draws the map once for the current pass: tiles on the 2D layer, or the
    // 3D scene with its cubes queued for the pass.
    void RenderMap();
    void FillBackground2D();
    // The decorations of this frame's 2D map, over the entities.
    void DrawDecorations2D();
    // Once per frame after the passes.
    void UpdateAnimations();
    void CycleFinishColour();
    // Paints the next fire frame for one picture size (16, 32 or 64).
    void AnimateFire(int32_t size, bool force);

    // One cell's cube (queued) or flat square (drawn at once) in the 3D view.
    void DrawBlock(const BvBlockDraw& block);
    void SetBlockUniforms(const glm::mat4& mvp, const glm::mat4& lightMvp, const glm::vec3& worldPosition,
                          const glm::mat4* model, float alpha, uint32_t colour, bool useTexture);
    void SetBlockShaderUniforms();
    void Begin3DPass() const;
    void BindShadowMap();
    void ClearRenderQueue();
    // The pass's draws gathered by RenderMap and DrawBlock, on the parts of
    // the pass's target that changed: the level's unmoving cubes (border,
    // blocks, red gates), the squares, the queued cubes.
    void DrawPass() { m_view3D.DrawPass(); }
    // Frame end: hands the scene to the screen on texture unit 1, and reads
    // back the frame (for the level editor) or its cell-identification picture.
    void FinishScene(bool captureFrame, bool capturePickPicture);
    // The level editor's perspective for the screen's shape.
    void UpdateProjection();
    static glm::vec3 TileToWorld(int32_t n, float s, bool raised, float x, float y);
    // The shadow program during the shadow pass, else the block program.
    KeShader* ActiveProgram() const;
    void SetCullFace() const;
    void UseShadowProgram() const;
    void UseBlockProgram() const;
    void ClearCellFlags();

    // ---- Accessors.

    std::vector<BvBlockSprite*> BlockSprites() const { return m_sprites.Blocks(); }
    std::vector<BvBlockSprite*> DecorationSprites() const { return m_sprites.Decorations(); }
    // The cubes queued in this pass; the manager keeps owning them.
    std::vector<KeDrawUniforms*> RenderQueue() const { return m_view3D.Queue(); }
    // 16 gives the 16-pixel background, any other size the 64-pixel one.
    KeImage* BackgroundSurface(int32_t size) const { return m_sprites.BackgroundForSurface(size); }
    const BvMapSprites& Sprites() const { return m_sprites; }

    bool MapChanged() const { return m_mapChanged; }
    void SetMapChanged(bool changed) { m_mapChanged = changed; }
    bool PickPass() const { return m_pickPass; }
    void SetPickPass(bool pickPass) { m_pickPass = pickPass; }
    float CameraZoom() const { return m_cameraZoom; }
    void SetCameraZoom(float zoom) { m_cameraZoom = zoom; }
    bool DiscoActive() const { return m_discoActive; }
    void SetDiscoActive(bool active) { m_discoActive = active; }
    uint32_t DiscoColour() const { return m_discoColour; }
    void SetDiscoColour(uint32_t colour) { m_discoColour = colour; }
    float SpinAngle() const { return m_spinAngle; }
    float LightAngle() const { return m_lightAngle; }
    bool GreyScale() const { return m_greyScale; }
    void SetGreyScale(bool grey) { m_greyScale = grey; }
    const BvFireAnimation& Fire() const { return m_fire; }
    // The last cell-identification picture (none before the first).
    const KeSurface* PickPicture() const { return m_scene.PickPicture(); }
    KeTexture* CapturedFrame() const { return m_scene.CapturedFrame(); }
    const std::vector<std::pair<float, float>>& DeferredDecorations() const { return m_view2D.Deferred(); }

    // ---- What the views read.

    const BvRenderTarget& Target() const { return m_target; }
    BvSceneResources& Scene() { return m_scene; }
    const BvSceneResources& Scene() const { return m_scene; }
    const BvDrawRehearsal& Rehearsal() const { return m_rehearsal; }
    // What the menus do for the first 3D frame while the 3D view is chosen is
    // done: its programs linked, its targets made, its first draws made.
    bool PreparedFor3D() const { return m_scene.BuiltAhead() && m_rehearsal.Done(); }
    const BvMapView3D& View3D() const { return m_view3D; }
    BvMapView3D& View3D() { return m_view3D; }
    KeSurface* Background2D() const { return m_background2D.get(); }
    KeTexture* Background2DTexture() const { return m_background2DTexture.get(); }
    KeTexture* BlankTexture() const { return m_blankTexture.get(); }
    BvAppState AppState() const;
    bool InRace() const;
    bool InEditor() const;
    // The 3D view is on (BvOptions::ThreeDView) for this target's OpenGL.
    bool ThreeDShown() const;
    // The shadows option on, outside the level editor.
    bool ShadowsOn() const;
    // The level's passes are drawing the shadow map.
    bool IsShadowPass() const { return m_shadowPass; }
    // Set by the level's passes, for the pass that draws the shadow map.
    void SetShadowPass(bool shadowPass) { m_shadowPass = shadowPass; }
    // In the level editor's frame that draws the cell-identification picture.
    bool IsEditorPickPass() const { return m_pickPass && InEditor(); }
    // The race drawn: the viewed race when one is set, else the race's
    // links (RaceLinks); BvRaceView's values without either.
    BvRaceView Race() const;
    // A race the renderer draws in place of the one the coordinator hands
    // it (a race a test describes); none for that one. Not owned.
    void SetViewedRace(const BvRaceLinks* race) { m_viewedRace = race; }

private:
    void LoadRenderResources();
    void ReleaseRenderResources();
    void CreateBackgrounds();
    void PaintFireFrame(int32_t frame);
    bool FlamesFrozen() const;
    // A piece of what the first 3D frame needs, in a frame without a scene.
    void PrepareFor3D();

    BvGameLinks& m_game;
    BvRenderTarget m_target;
    BvMapSprites m_sprites;
    BvSceneResources m_scene;
    BvDrawRehearsal m_rehearsal;
    BvMapView2D m_view2D;
    BvMapView3D m_view3D;
    BvFinishRainbow m_rainbow;
    BvFireAnimation m_fire;
    bool m_mapChanged = true;
    bool m_pickPass = false;
    bool m_shadowPass = false;
    bool m_greyScale = false;
    bool m_discoActive = false;
    uint32_t m_discoColour = kWhite;
    float m_spinAngle = 0.0f;
    float m_lightAngle = 0.7853982f;
    float m_cameraZoom = kIntroZoom;
    std::unique_ptr<KeSurface> m_background2D;
    std::unique_ptr<KeTexture> m_background2DTexture;
    std::unique_ptr<KeSurface> m_blankSurface;
    std::unique_ptr<KeTexture> m_blankTexture;
    const BvRaceLinks* m_viewedRace = nullptr;
};

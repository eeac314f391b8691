#include "Environment/BvClientEnvironmentManager.h"

#include "App/KeAssert.h"
#include "App/KeFatalHalt.h"
#include "App/KeRandom.h"
#include "App/KeUtilities.h"
#include "Core/BvAppState.h"
#include "Core/BvGameLinks.h"
#include "Core/BvOptions.h"
#include "Environment/BvBlockSprite.h"
#include "Environment/BvRaceLinks.h"
#include "Environment/BvWorldMapping.h"
#include "Environment/CoreEnvironmentManager/BvBlockSize.h"
#include "Platform/Memory.h"
#include "Screen/KeColours.h"
#include "Screen/KeRenderState.h"
#include "Screen/KeScreen.h"
#include "Screen/KeTexture.h"
#include "Screen/Shader/KeShader.h"
#include "Screen/Surface/KeImage.h"
#include "Screen/TextureRenderer/KeShadowMap.h"
#include "Screen/TextureRenderer/KeTextureRenderer.h"

#include <utility>

namespace {
constexpr float kSpinSpeed = 3.0f;
constexpr float kFullTurn = 6.28319f;

BvRenderTarget ScreenTarget(const BvGameLinks& game)
{
    KeScreen* screen = game.Devices().screen;
    KE_ASSERT(screen != nullptr);
    return BvRenderTarget::FromScreen(screen);
}
} // namespace

BvClientEnvironmentManager::BvClientEnvironmentManager(BvGameLinks& game)
    : BvClientEnvironmentManager(game, ScreenTarget(game))
{
}

BvClientEnvironmentManager::BvClientEnvironmentManager(BvGameLinks& game, const BvRenderTarget& target)
    : m_game(game), m_target(target), m_rehearsal(*this), m_view2D(*this), m_view3D(*this)
{
    KE_ASSERT(m_target.backBuffer != nullptr);
    LoadRenderResources();
}

BvClientEnvironmentManager::~BvClientEnvironmentManager()
{
    ReleaseRenderResources();
}

// ---- Construction and teardown

void BvClientEnvironmentManager::LoadRenderResources()
{
    m_mapChanged = true;
    m_pickPass = false;
    LoadDefaultNames();
    m_discoColour = kWhite;
    m_discoActive = false;
    ResetToFirstLevel();
    m_rainbow.Reset(BvFinishRainbow::StartColour, 1);
    m_fire = BvFireAnimation();
    m_spinAngle = 0.0f;
    m_lightAngle = 0.7853982f;
    m_cameraZoom = kIntroZoom;
    m_sprites.LoadBackgrounds();
    CreateBackgrounds();
    m_greyScale = false;
    UpdateProjection();
    m_view3D.KeepLightProjection();
    ClearCellFlags();
    if (m_target.openGL) {
        m_scene.Create(m_target);
        // The scene target and its resolve's first blit while the game starts:
        // that draw alone costs the driver more than the menus' longest frame.
        if (ThreeDShown()) {
            m_scene.BuildAhead();
            m_rehearsal.Step();
        }
    }
    m_sprites.LoadRecords([this](int32_t frame) { PaintFireFrame(frame); });
    m_sprites.LoadTileset();
    m_sprites.LoadDecorations();
}

void BvClientEnvironmentManager::CreateBackgrounds()
{
    m_background2D = std::make_unique<KeSurface>(m_target.Width(), m_target.Height());
    FillBackground2D();
    m_blankSurface = std::make_unique<KeSurface>(1, 1);
    m_blankSurface->Fill(0);
    m_blankTexture = std::make_unique<KeTexture>(m_blankSurface.get(), KeTextureFilter::NearestMipmapNearest);
    m_background2DTexture = std::make_unique<KeTexture>(m_background2D.get(), KeTextureFilter::NearestMipmapNearest);
}

// Every fire frame starts with flames of its own.
void BvClientEnvironmentManager::PaintFireFrame(int32_t frame)
{
    m_fire.SetFrame(frame);
    for (const int32_t size : {kThumbnailBlockSize, kSmallBlockSize, kBigBlockSize}) {
        AnimateFire(size, true);
    }
    if (frame == BvFireAnimation::FrameCount - 1) {
        m_fire.SetFrame(0);
    }
}

void BvClientEnvironmentManager::ReleaseRenderResources()
{
    m_view3D.ClearRenderQueue();
    m_view3D.ReleaseLevelMesh();
    m_rehearsal.Release();
    m_sprites.ReleaseRecords();
    m_scene.ReleaseTargets();
    m_background2DTexture.reset();
    m_background2D.reset();
    m_blankTexture.reset();
    m_blankSurface.reset();
    m_sprites.ReleaseSheets();
    m_scene.ReleaseCaptures();
}

// ---- The map store's operations

bool BvClientEnvironmentManager::Initialize()
{
    if (!BvCoreEnvironmentManager::Initialize()) {
        const BvStartProblem& problem = StartProblem();
        if (!problem.caption.empty()) {
            KeFatalHalt(problem.caption, problem.text);
        }
        KeFatalHalt("Halt: Tour data not found", "Critical error: Tour data was not found.");
    }
    return true;
}

void BvClientEnvironmentManager::ClearGrid()
{
    BvCoreEnvironmentManager::ClearGrid();
    ClearCellFlags();
}

void BvClientEnvironmentManager::SetBlockSize(int32_t size)
{
    BvCoreEnvironmentManager::SetBlockSize(size);
    ClearCellFlags();
}

void BvClientEnvironmentManager::SetCell(int32_t x, int32_t y, BvTileCode code)
{
    BvCoreEnvironmentManager::SetCell(x, y, code);
    m_view3D.Cache().ClearCell(x, y);
}

int32_t BvClientEnvironmentManager::GeneratedBlockType()
{
    const auto plainBlocks = static_cast<int32_t>(m_sprites.PlainBlocks().size());
    return KeRand() % (plainBlocks - 1) + 1;
}

void BvClientEnvironmentManager::OpenRedGates()
{
    for (int32_t x = 0; x < GridSize(); ++x) {
        for (int32_t y = 0; y < GridSize(); ++y) {
            if (GetCell(x, y) == BvTile::RedGate) {
                SetCell(x, y, BvTile::Blank);
            }
        }
    }
    m_mapChanged = true;
}

void BvClientEnvironmentManager::ReportError(const std::string& message)
{
    KeFatalHalt("Critical Error", message);
}

void BvClientEnvironmentManager::LoadLevel(int32_t index, bool fromDownloads)
{
    m_mapChanged = false;
    ClearCellFlags();
    ReadLevelFile(index, fromDownloads);
    m_discoActive = false;
    m_discoColour = kWhite;
    if (BvRaceLinks* race = RaceLinks()) {
        race->ReapplySkin();
    }
    // The 2D view paints the blocks on the background picture, the 3D view's
    // backdrop: a level drawn in 2D before would show there, enlarged.
    FillBackground2D();
    if (ThreeDShown()) {
        m_background2DTexture->Reload();
    } else {
        m_mapChanged = true;
    }
}

// ---- Drawing

void BvClientEnvironmentManager::RenderMap()
{
    if (ThreeDShown()) {
        m_view3D.RenderMap();
    } else {
        m_view2D.RenderMap();
    }
}

void BvClientEnvironmentManager::FillBackground2D()
{
    m_view2D.FillBackground2D();
}

void BvClientEnvironmentManager::DrawDecorations2D()
{
    m_view2D.DrawDecorations2D();
}

void BvClientEnvironmentManager::UpdateAnimations()
{
    const float dt = m_game.FrameTime();
    if (ThreeDShown()) {
        m_spinAngle += kSpinSpeed * dt;
        if (m_spinAngle > kFullTurn) {
            m_spinAngle = 0.0f;
        }
        // The camera glides in from far after a race starts.
        m_cameraZoom -= 2.0f * m_cameraZoom * dt;
        if (m_cameraZoom < 0.0f) {
            m_cameraZoom = 0.0f;
        }
    }
    CycleFinishColour();
    AnimateFire(BlockSize(), false);
}

void BvClientEnvironmentManager::CycleFinishColour()
{
    const BvFinishRainbow::Step step = m_rainbow.Advance(m_game.FrameTime());
    if (step.from == step.to) {
        return;
    }
    BvBlockSprite& finish = *m_sprites.Finish();
    for (KeImage* picture : {finish.Surface3D(), finish.Surface16(), finish.Surface32(), finish.Surface64()}) {
        if (picture != nullptr) {
            picture->ReplaceColor(step.from, step.to);
        }
    }
    finish.Texture()->SetSurface(finish.Surface3D() != nullptr ? finish.Surface3D() : finish.Surface64());
}

void BvClientEnvironmentManager::AnimateFire(int32_t size, bool force)
{
    const auto now = static_cast<int64_t>(GetMilliseconds());
    if (!m_fire.IsDue(now, force, FlamesFrozen())) {
        return;
    }
    BvBlockSprite& frame = *m_sprites.FireFrame(m_fire.Frame());
    KeImage* picture = BvMapSprites::Picture(frame, size);
    if (picture == nullptr) {
        return;
    }
    BvFireAnimation::PaintFlames(*picture, size);
    KeTexture* texture = size == kSmallBlockSize ? frame.Texture32() : frame.Texture();
    texture->SetSurface(picture);
    m_fire.Stepped(now, force);
}

// The flames stand still while the player lies dead, once there is a player.
bool BvClientEnvironmentManager::FlamesFrozen() const
{
    const BvRaceView race = Race();
    return race.hasGameplay && race.clockRunning && race.hasPlayer && !race.playerAlive;
}

void BvClientEnvironmentManager::DrawBlock(const BvBlockDraw& block)
{
    m_view3D.DrawBlock(block);
}

void BvClientEnvironmentManager::SetBlockUniforms(const glm::mat4& mvp, const glm::mat4& lightMvp,
                                                  const glm::vec3& worldPosition, const glm::mat4* model, float alpha,
                                                  uint32_t colour, bool useTexture)
{
    if (m_target.openGL) {
        m_view3D.SetBlockUniforms(mvp, lightMvp, worldPosition, model, alpha, colour, useTexture);
    }
}

void BvClientEnvironmentManager::SetBlockShaderUniforms()
{
    if (m_target.openGL) {
        m_view3D.SetBlockShaderUniforms();
    }
}

void BvClientEnvironmentManager::Begin3DPass() const
{
    if (!m_target.openGL) {
        return;
    }
    KeRenderState::Begin3D();
}

void BvClientEnvironmentManager::BindShadowMap()
{
    if (m_target.openGL) {
        m_scene.ShadowMap()->BindDepthTexture(1, false);
        KeRenderState::SelectTextureUnit(0);
    }
}

void BvClientEnvironmentManager::ClearRenderQueue()
{
    m_view3D.ClearRenderQueue();
}

// The screen shows whatever is bound on texture unit 1 as the rendered scene.
void BvClientEnvironmentManager::FinishScene(bool captureFrame, bool capturePickPicture)
{
    if (!m_target.openGL) {
        return;
    }
    bool sceneBound = false;
    const BvAppState state = AppState();
    // Only the level editor and the race draw a scene; the menus show none.
    if (ThreeDShown() && (state == BvAppStateRace || state == BvAppStateLevelEditor)) {
        KeTextureRenderer& sceneTarget = *m_scene.SceneTarget();
        // Only what changed: an unchanged scene leaves the screen nothing to show anew.
        sceneTarget.Resolve(m_target.screen, m_view3D.TakeResolveParts());
        // Only the editor reads the pictures back: a race would hold two
        // screens' worth of pixels that nothing shows.
        const bool editor = state == BvAppStateLevelEditor;
        if (captureFrame && editor) {
            m_scene.CaptureFrame();
        }
        if (capturePickPicture && editor) {
            m_scene.CapturePickPicture();
        }
        if (state == BvAppStateRace || !capturePickPicture) {
            // The window needs no clearing: the frame's start cleared it.
            sceneTarget.ShowSceneTexture();
            sceneBound = true;
        } else {
            // The identification colours are never seen: the editor shows the frame held before them.
            if (m_scene.CapturedFrame() != nullptr) {
                KeRenderState::SelectTextureUnit(1);
                m_scene.CapturedFrame()->Bind(0);
            }
            sceneBound = true;
        }
    }
    if (!sceneBound) {
        // Only the level editor shows what it read back.
        m_scene.ReleaseCaptures();
        if (ThreeDShown()) {
            PrepareFor3D();
        } else if (m_scene.HasFrameTargets()) {
            // Off the 3D view the frame targets and the backdrop's texture
            // only take room; the menus make them again when it is chosen.
            // The programs stay linked.
            m_scene.ReleaseFrameTargets();
            m_background2DTexture->Reload();
            platform::ReturnFreeMemory();
        }
        KeRenderState::SelectTextureUnit(1);
        m_blankTexture->Bind(0);
    }
    KeRenderState::SelectTextureUnit(0);
}

// The targets, the programs a piece a frame, and the first draws of each
// in each state, one a frame, each as soon as what it draws with is there, so
// that no frame of the first 3D race waits for any of them. The first draws
// that need only the scene target come first: the resolve's costs the most.
// The targets are kept while the 3D view stays chosen.
void BvClientEnvironmentManager::PrepareFor3D()
{
    if (m_rehearsal.CanDrawNext()) {
        m_rehearsal.Step();
    } else {
        m_scene.BuildAhead();
    }
}

void BvClientEnvironmentManager::UpdateProjection()
{
    m_view3D.UpdateProjection();
}

glm::vec3 BvClientEnvironmentManager::TileToWorld(int32_t n, float s, bool raised, float x, float y)
{
    return ::TileToWorld(n, s, raised, x, y);
}

KeShader* BvClientEnvironmentManager::ActiveProgram() const
{
    return IsShadowPass() ? m_scene.ShadowProgram() : m_scene.BlockShader();
}

void BvClientEnvironmentManager::SetCullFace() const
{
    if (m_target.openGL) {
        KeRenderState::CullFaces(IsShadowPass() ? KeCullFace::Front : KeCullFace::Back);
    }
}

void BvClientEnvironmentManager::UseShadowProgram() const
{
    if (m_scene.Exists()) {
        m_scene.ShadowProgram()->Use();
    }
}

void BvClientEnvironmentManager::UseBlockProgram() const
{
    if (m_scene.Exists()) {
        m_scene.BlockShader()->Use();
    }
}

void BvClientEnvironmentManager::ClearCellFlags()
{
    m_view3D.Cache().ClearAll();
}

// ---- What the views read

BvAppState BvClientEnvironmentManager::AppState() const
{
    return m_game.AppState();
}

bool BvClientEnvironmentManager::InRace() const
{
    return AppState() == BvAppStateRace;
}

bool BvClientEnvironmentManager::InEditor() const
{
    return AppState() == BvAppStateLevelEditor;
}

// No options (a test's game that is given none): everything reads off.
bool BvClientEnvironmentManager::ThreeDShown() const
{
    const BvOptions* options = m_game.Options();
    return options != nullptr && options->ThreeDView(m_target.openGL);
}

bool BvClientEnvironmentManager::ShadowsOn() const
{
    const BvOptions* options = m_game.Options();
    return options != nullptr && options->Shadows() && !InEditor();
}

BvRaceView BvClientEnvironmentManager::Race() const
{
    const BvRaceLinks* race = m_viewedRace != nullptr ? m_viewedRace : RaceLinks();
    return race != nullptr ? race->RaceView() : BvRaceView{};
}

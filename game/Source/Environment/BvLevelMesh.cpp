#include "Environment/BvLevelMesh.h"

#include "Environment/BvBlockSprite.h"
#include "Environment/BvClientEnvironmentManager.h"
#include "Environment/BvMapSprites.h"
#include "Environment/BvWorldMapping.h"
#include "Screen/KeRenderState.h"
#include "Screen/KeTexture.h"
#include "Screen/KeTextureArray.h"
#include "Screen/Shader/KeShader.h"
#include "Screen/Surface/KeSurface.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

namespace {
// The border ring frames the level on a grid of this many cells, whatever the level's.
constexpr int32_t kBorderGrid = 10;
constexpr int32_t kFaces = 6;
// The face towards +z: towards the camera and the light.
constexpr int32_t kFrontFace = 0;

// The neighbouring cell a side face looks at, in grid cells (y downwards):
// faces 2 and 3 are -x and +x, faces 4 and 5 are -y and +y of the world.
bool Neighbour(int32_t face, int32_t x, int32_t y, int32_t& nx, int32_t& ny)
{
    constexpr int32_t kStepX[kFaces] = {0, 0, -1, 1, 0, 0};
    constexpr int32_t kStepY[kFaces] = {0, 0, 0, 0, 1, -1};
    if (face < 2) {
        return false;
    }
    nx = x + kStepX[face];
    ny = y + kStepY[face];
    return true;
}

// How far past the edge of a cell a point may fall, in cells, for the
// rounding of the rays.
constexpr float kCellSlack = 1e-3f;

// Where the ray through a point of the target (in clip x and y) meets the
// plane z = planeZ; false when it meets it nowhere between the near and the
// far plane.
bool OnPlane(const glm::mat4& inverseViewProjection, const glm::vec2& clip, float planeZ, glm::vec2& point)
{
    const glm::vec4 nearPoint = inverseViewProjection * glm::vec4(clip, -1.0f, 1.0f);
    const glm::vec4 farPoint = inverseViewProjection * glm::vec4(clip, 1.0f, 1.0f);
    if (nearPoint.w == 0.0f || farPoint.w == 0.0f) {
        return false;
    }
    const glm::vec3 from = glm::vec3(nearPoint) / nearPoint.w;
    const glm::vec3 to = glm::vec3(farPoint) / farPoint.w;
    if (from.z == to.z) {
        return false;
    }
    const float along = (planeZ - from.z) / (to.z - from.z);
    if (!(along >= 0.0f && along <= 1.0f)) {
        return false;
    }
    point = glm::vec2(from + (to - from) * along);
    return true;
}

// Where the rays through the corners of a cut's tiles (row by row of corners)
// meet the plane of an n-cell grid's front faces, in cells of the grid, y
// downwards as the grid counts them; none where a ray misses the plane.
std::vector<std::optional<glm::vec2>> CornersOnGrid(const glm::mat4& inverseViewProjection, const KeTileCut& cut,
                                                    int32_t n)
{
    const float s = HalfCellSide(n);
    const glm::vec3 origin = TileToWorld(n, s, false, 0.0f, 0.0f);
    std::vector<std::optional<glm::vec2>> corners;
    corners.reserve(static_cast<size_t>(cut.Columns() + 1) * static_cast<size_t>(cut.Rows() + 1));
    for (int32_t row = 0; row <= cut.Rows(); ++row) {
        for (int32_t column = 0; column <= cut.Columns(); ++column) {
            const glm::vec2 clip(static_cast<float>(cut.CornerX(column)) * 2.0f / static_cast<float>(cut.width) - 1.0f,
                                 static_cast<float>(cut.CornerY(row)) * 2.0f / static_cast<float>(cut.height) - 1.0f);
            glm::vec2 world;
            if (OnPlane(inverseViewProjection, clip, origin.z + s, world)) {
                corners.emplace_back(glm::vec2((world.x - origin.x) / (2.0f * s), (origin.y - world.y) / (2.0f * s)));
            } else {
                corners.emplace_back(std::nullopt);
            }
        }
    }
    return corners;
}

// Whether the cells of an n-cell grid from low to high (in cells, y
// downwards) are all opaque cubes.
template <typename OpaqueAt>
bool CellsOpaque(const glm::vec2& low, const glm::vec2& high, int32_t n, OpaqueAt opaqueAt)
{
    // No grid reaches past a cell beyond its own side (the border's ring).
    const float reach = static_cast<float>(n) + 1.0f;
    if (low.x < -1.0f - 1.0f || low.y < -1.0f - 1.0f || high.x > reach || high.y > reach) {
        return false;
    }
    const int32_t x0 = static_cast<int32_t>(std::floor(low.x + 0.5f - kCellSlack));
    const int32_t x1 = static_cast<int32_t>(std::floor(high.x + 0.5f + kCellSlack));
    const int32_t y0 = static_cast<int32_t>(std::floor(low.y + 0.5f - kCellSlack));
    const int32_t y1 = static_cast<int32_t>(std::floor(high.y + 0.5f + kCellSlack));
    for (int32_t x = x0; x <= x1; ++x) {
        for (int32_t y = y0; y <= y1; ++y) {
            if (!opaqueAt(x, y)) {
                return false;
            }
        }
    }
    return true;
}

// A full cube of the grid at cell (x, y), placed as the 3D view places one.
glm::mat4 CubeModel(int32_t n, float x, float y)
{
    const float s = HalfCellSide(n);
    const glm::vec3 centre = TileToWorld(n, s, false, x, y);
    return glm::translate(glm::mat4(1.0f), centre) * glm::mat4(1.0f) * glm::scale(glm::mat4(1.0f), glm::vec3(s));
}
} // namespace

BvLevelMesh::BvLevelMesh(const BvClientEnvironmentManager& environment) : m_environment(environment) {}

BvLevelMesh::~BvLevelMesh() = default;

bool BvLevelMesh::Holds(BvTileCode code) const
{
    const auto blocks = static_cast<BvTileCode>(m_environment.Sprites().Blocks().size());
    return code == BvTile::RedGate || (code >= 1 && code < blocks);
}

KeTexture* BvLevelMesh::TextureOf(BvTileCode code) const
{
    const BvMapSprites& sprites = m_environment.Sprites();
    const int32_t b = m_environment.BlockSize();
    if (code == BvTile::RedGate) {
        return sprites.RedGate()->TextureForSize(b);
    }
    return sprites.Blocks()[static_cast<size_t>(code)]->TextureForSize(b);
}

void BvLevelMesh::Update()
{
    const BvClientEnvironmentManager& env = m_environment;
    const int32_t n = env.GridSize();
    bool same = n == m_gridSize && env.BlockSize() == m_blockSize;
    for (int32_t x = 0; x < n && same; ++x) {
        for (int32_t y = 0; y < n && same; ++y) {
            same = m_shown[static_cast<size_t>(x * n + y)] == env.GetCell(x, y);
        }
    }
    if (!same) {
        Build();
    }
}

void BvLevelMesh::GatherCubes()
{
    const BvClientEnvironmentManager& env = m_environment;
    const int32_t n = env.GridSize();
    m_gridSize = n;
    m_blockSize = env.BlockSize();
    m_shown.assign(static_cast<size_t>(n * n), 0);
    m_cubes.clear();
    m_borderTexture = env.Sprites().Border()->Texture();
    NoteOpacity(m_borderTexture);
    // In the order the view drew them one by one: the ring, then the cells by columns.
    const auto border = [this](int32_t x, int32_t y) {
        m_cubes.push_back(
            {m_borderTexture, CubeModel(kBorderGrid, static_cast<float>(x), static_cast<float>(y)), x, y, true});
    };
    for (int32_t i = 0; i < kBorderGrid + 2; ++i) {
        border(i - 1, -1);
        border(i - 1, kBorderGrid);
    }
    for (int32_t j = 0; j < kBorderGrid; ++j) {
        border(-1, j);
        border(kBorderGrid, j);
    }
    for (int32_t x = 0; x < n; ++x) {
        for (int32_t y = 0; y < n; ++y) {
            const BvTileCode code = env.GetCell(x, y);
            m_shown[static_cast<size_t>(x * n + y)] = code;
            if (!Holds(code)) {
                continue;
            }
            KeTexture* texture = TextureOf(code);
            if (texture != nullptr) {
                NoteOpacity(texture);
                m_cubes.push_back({texture, CubeModel(n, static_cast<float>(x), static_cast<float>(y)), x, y, false});
            }
        }
    }
}

void BvLevelMesh::Build()
{
    GatherCubes();
    // One range per filter, picture size and opacity, in the order they first appear.
    using Kind = std::tuple<int32_t, int32_t, int32_t, bool>;
    const auto kindOf = [this](const KeTexture& texture) {
        const KeSurface* picture = texture.FrameSurface(texture.FrameForFace(0));
        return Kind{static_cast<int32_t>(texture.Filter()), picture->Width(), picture->Height(), Opaque(&texture)};
    };
    std::vector<Kind> kinds;
    for (const Cube& cube : m_cubes) {
        const Kind kind = kindOf(*cube.texture);
        if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) {
            kinds.push_back(kind);
        }
    }
    m_batch.Clear();
    m_arrays.clear();
    m_rangeKinds.clear();
    for (const Kind& kind : kinds) {
        std::vector<const KeSurface*> layers;
        std::map<const KeSurface*, int32_t> layerOf;
        // Face by face, as the view drew its queue: the front faces, then the others.
        for (int32_t face = 0; face < kFaces; ++face) {
            for (const Cube& cube : m_cubes) {
                if (kindOf(*cube.texture) != kind || Covered(cube, face)) {
                    continue;
                }
                const KeSurface* picture = cube.texture->FrameSurface(cube.texture->FrameForFace(face));
                // A frame never set has no picture to show.
                if (picture == nullptr) {
                    continue;
                }
                const auto [at, added] = layerOf.try_emplace(picture, static_cast<int32_t>(layers.size()));
                if (added) {
                    layers.push_back(picture);
                }
                m_batch.AddFace(cube.model, face, at->second);
            }
            if (face == kFrontFace || face == kFaces - 1) {
                m_batch.EndRange();
                m_rangeKinds.push_back({m_arrays.size(), std::get<3>(kind), face == kFrontFace});
            }
        }
        m_arrays.push_back(std::make_unique<KeTextureArray>());
        m_arrays.back()->Build(layers, static_cast<KeTextureFilter>(std::get<0>(kind)));
    }
    m_frontPlane = SharedFrontPlane();
    m_batch.Upload();
    ++m_builds;
}

void BvLevelMesh::NoteOpacity(const KeTexture* texture)
{
    if (m_opaque.contains(texture)) {
        return;
    }
    bool opaque = true;
    for (int32_t face = 0; face < kFaces && opaque; ++face) {
        const KeSurface* picture = texture->FrameSurface(texture->FrameForFace(face));
        opaque = picture != nullptr && picture->OpaqueAsTexture();
    }
    m_opaque[texture] = opaque;
}

bool BvLevelMesh::Opaque(const KeTexture* texture) const
{
    const auto found = m_opaque.find(texture);
    return found != m_opaque.end() && found->second;
}

bool BvLevelMesh::OpaqueCubeAt(int32_t x, int32_t y) const
{
    const int32_t n = m_gridSize;
    const BvTileCode code = m_shown[static_cast<size_t>(x * n + y)];
    return Holds(code) && Opaque(TextureOf(code));
}

bool BvLevelMesh::BorderAt(int32_t x, int32_t y) const
{
    const bool rows = (y == -1 || y == kBorderGrid) && x >= -1 && x <= kBorderGrid;
    const bool columns = (x == -1 || x == kBorderGrid) && y >= 0 && y < kBorderGrid;
    return rows || columns;
}

// A side face whose neighbour is a full, opaque cube of the same size lies
// inside the two; so does a cell's face against the (larger) border cube.
bool BvLevelMesh::Covered(const Cube& cube, int32_t face) const
{
    int32_t nx = 0;
    int32_t ny = 0;
    if (!Neighbour(face, cube.x, cube.y, nx, ny)) {
        return false;
    }
    const int32_t n = m_gridSize;
    const bool inside = nx >= 0 && ny >= 0 && nx < n && ny < n;
    if (!cube.border) {
        // Outside the level, every neighbour of a cell is a border cube.
        return inside ? OpaqueCubeAt(nx, ny) : Opaque(m_borderTexture);
    }
    if (BorderAt(nx, ny)) {
        return Opaque(m_borderTexture);
    }
    // The border's cubes match the cells only on a grid of their own size.
    const bool onLevel = nx >= 0 && ny >= 0 && nx < kBorderGrid && ny < kBorderGrid;
    return onLevel && n == kBorderGrid && OpaqueCubeAt(nx, ny);
}

std::optional<float> BvLevelMesh::SharedFrontPlane() const
{
    std::optional<float> plane;
    for (const Cube& cube : m_cubes) {
        const float front = NearestZ(cube.model);
        if (plane && *plane != front) {
            return std::nullopt;
        }
        plane = front;
    }
    return plane;
}

bool BvLevelMesh::HasRanges(bool opaque) const
{
    return std::any_of(m_rangeKinds.begin(), m_rangeKinds.end(),
                       [opaque](const RangeKind& kind) { return kind.opaque == opaque; });
}

void BvLevelMesh::DrawRanges(bool opaque, FacePart faces) const
{
    for (int32_t range = 0; range < m_batch.Ranges(); ++range) {
        const RangeKind& kind = m_rangeKinds[static_cast<size_t>(range)];
        if (kind.opaque != opaque || (faces == FacePart::Front && !kind.front) ||
            (faces == FacePart::Others && kind.front)) {
            continue;
        }
        m_arrays[kind.array]->Bind(KeShader::kLayerTextureUnit);
        KeRenderState::SelectTextureUnit(0);
        m_batch.DrawRange(range);
    }
}

void BvLevelMesh::Release()
{
    m_batch.Release();
    m_arrays.clear();
    m_rangeKinds.clear();
    m_frontPlane.reset();
    m_gridSize = -1;
    m_blockSize = -1;
}

// A tile seen on the plane of a grid's front faces is a convex
// quadrilateral, within the box of its corners: the cells under that box cover
// it. The tiles share their corners, each found once. A tile marked already
// stays marked.
template <typename OpaqueAt>
void BvLevelMesh::MarkCovered(const glm::mat4& inverseViewProjection, const KeTileCut& cut, int32_t n,
                              OpaqueAt opaqueAt, std::vector<bool>& covered) const
{
    const std::vector<std::optional<glm::vec2>> corners = CornersOnGrid(inverseViewProjection, cut, n);
    const auto cornerAt = [&](int32_t column, int32_t row) -> const std::optional<glm::vec2>& {
        return corners[static_cast<size_t>(row) * static_cast<size_t>(cut.Columns() + 1) + static_cast<size_t>(column)];
    };
    for (int32_t row = 0; row < cut.Rows(); ++row) {
        for (int32_t column = 0; column < cut.Columns(); ++column) {
            const size_t index = cut.Index(column, row);
            if (covered[index]) {
                continue;
            }
            glm::vec2 low(std::numeric_limits<float>::max());
            glm::vec2 high(std::numeric_limits<float>::lowest());
            bool seen = true;
            for (const auto& [dx, dy] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
                const std::optional<glm::vec2>& corner = cornerAt(column + dx, row + dy);
                seen = seen && corner.has_value();
                if (corner) {
                    low = glm::min(low, *corner);
                    high = glm::max(high, *corner);
                }
            }
            covered[index] = seen && CellsOpaque(low, high, n, opaqueAt);
        }
    }
}

std::vector<bool> BvLevelMesh::FrontFacesCover(const glm::mat4& inverseViewProjection, const KeTileCut& cut) const
{
    std::vector<bool> covered(cut.Count(), false);
    const int32_t n = m_gridSize;
    if (n <= 0 || cut.Count() == 0) {
        return covered;
    }
    const auto cell = [this, n](int32_t x, int32_t y) {
        return x >= 0 && y >= 0 && x < n && y < n && OpaqueCubeAt(x, y);
    };
    MarkCovered(inverseViewProjection, cut, n, cell, covered);
    if (Opaque(m_borderTexture)) {
        MarkCovered(
            inverseViewProjection, cut, kBorderGrid, [this](int32_t x, int32_t y) { return BorderAt(x, y); }, covered);
    }
    return covered;
}

std::vector<glm::mat4> BvLevelMesh::CubeModels() const
{
    std::vector<glm::mat4> models;
    models.reserve(m_cubes.size());
    for (const Cube& cube : m_cubes) {
        models.push_back(cube.model);
    }
    return models;
}

#pragma once

#include "Environment/CoreEnvironmentManager/BvTileCode.h"
#include "Screen/KeCubeBatch.h"
#include "Screen/KeTileCut.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class BvClientEnvironmentManager;
class KeTexture;
class KeTextureArray;

// The level's cubes that stay where they are (the border ring, the solid
// blocks and the red gates) in buffers made once per level and made again
// only when a cell, the grid size or the block size changes: one range per
// kind of texture (filter and picture size), each face showing its picture
// from a layer of that range's array texture, so that a pass draws the whole
// level in a few calls. A face that a full, opaque neighbouring cube covers
// is never seen, from the camera or the light, and is left out.
class BvLevelMesh {
public:
    // Which faces of a range a draw takes: the front faces (towards the
    // camera and the light) are a range of their own, before the others.
    enum class FacePart { All, Front, Others };

    explicit BvLevelMesh(const BvClientEnvironmentManager& environment);
    BvLevelMesh(const BvLevelMesh&) = delete;
    BvLevelMesh& operator=(const BvLevelMesh&) = delete;
    ~BvLevelMesh();

    // The cells that the mesh draws, by their code.
    bool Holds(BvTileCode code) const;
    // Makes the buffers again when the level shown differs from the one they hold.
    void Update();
    // Each range of opaque cubes, or of the others, with its array texture on
    // the layers' unit (unit 0 active after).
    void DrawRanges(bool opaque, FacePart faces = FacePart::All) const;
    bool HasRanges(bool opaque) const;
    void Release();

    // The ranges of faces, two per kind of texture.
    int32_t Ranges() const { return m_batch.Ranges(); }
    int32_t Faces() const { return m_batch.Faces(); }
    // How often the buffers were made.
    int32_t Builds() const { return m_builds; }
    // The model of every cube the buffers hold; each casts a shadow.
    std::vector<glm::mat4> CubeModels() const;
    // The z of the plane that holds the front face of every cube the buffers
    // hold, when one plane does (none without cubes).
    std::optional<float> FrontPlane() const { return m_frontPlane; }
    // For each tile of a target (rows from the bottom), whether every ray
    // through it, seen through the inverse of a view-projection, meets the
    // front face of an opaque cube of one grid, the level's or the border's:
    // whatever lies behind the level does not show there.
    std::vector<bool> FrontFacesCover(const glm::mat4& inverseViewProjection, const KeTileCut& cut) const;

private:
    struct Cube {
        KeTexture* texture = nullptr;
        glm::mat4 model{1.0f};
        // In the cells of its grid: the level's, or the border's 10-cell one.
        int32_t x = 0;
        int32_t y = 0;
        bool border = false;
    };
    KeTexture* TextureOf(BvTileCode code) const;
    void Build();
    std::optional<float> SharedFrontPlane() const;
    void GatherCubes();
    bool OpaqueCubeAt(int32_t x, int32_t y) const;
    bool BorderAt(int32_t x, int32_t y) const;
    // Marks the tiles under which the cells of an n-cell grid are all opaque cubes.
    template <typename OpaqueAt>
    void MarkCovered(const glm::mat4& inverseViewProjection, const KeTileCut& cut, int32_t n, OpaqueAt opaqueAt,
                     std::vector<bool>& covered) const;
    bool Covered(const Cube& cube, int32_t face) const;
    bool Opaque(const KeTexture* texture) const;
    void NoteOpacity(const KeTexture* texture);

    const BvClientEnvironmentManager& m_environment;
    // What the buffers show: the codes, column by column, and the sizes.
    std::vector<BvTileCode> m_shown;
    int32_t m_gridSize = -1;
    int32_t m_blockSize = -1;
    std::vector<Cube> m_cubes;
    KeTexture* m_borderTexture = nullptr;
    KeCubeBatch m_batch;
    // One per kind of texture, shared by its two ranges.
    std::vector<std::unique_ptr<KeTextureArray>> m_arrays;
    struct RangeKind {
        size_t array = 0;
        // Every picture of it opaque.
        bool opaque = false;
        bool front = false;
    };
    std::vector<RangeKind> m_rangeKinds;
    std::optional<float> m_frontPlane;
    std::map<const KeTexture*, bool> m_opaque;
    int32_t m_builds = 0;
};

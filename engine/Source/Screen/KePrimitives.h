#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

class KeTexture;

// One quad of an instanced draw: its placement for the camera, for the light
// and in the world, and its colour (the draw colour, then alpha). They feed
// attribute locations 3, 7 and 11 (a matrix takes four) and 15, in place of
// the face index: the 16 locations a driver may offer are all taken.
struct KeQuadInstance {
    glm::mat4 mvp{1.0f};
    glm::mat4 lightMvp{1.0f};
    glm::mat4 model{1.0f};
    glm::vec4 colour{1.0f};
};

// The two meshes the engine draws through OpenGL: a quad that covers the
// viewport (texture row 0 at its top) and a cube of side 2 centred on the
// origin, whole or one face at a time. Their vertex buffers are process-wide,
// made once on first need, and feed attribute locations 0 position,
// 1 texture coordinate, 2 normal and 3 face index.
class KePrimitives {
public:
    static void CreateQuadBuffers();
    static void CreateCubeBuffers();

    // With a texture, binds its frame for face 0 first; otherwise draws with
    // whatever texture is bound.
    static void DrawQuad(const KeTexture* texture);
    // The quad once for each instance, in their order, in one draw.
    static void DrawQuads(const KeTexture* texture, const std::vector<KeQuadInstance>& instances);
    static void DrawCube();
    // face 0 to 5; with a texture, binds the frame that its face map gives.
    static void DrawCubeFace(int32_t face, const KeTexture* texture);

    // The six vertices of a cube face, as DrawCubeFace draws them: positions
    // (x, y, z each), texture coordinates (u, v each) and the face's normal.
    static void CubeFace(int32_t face, float positions[18], float uvs[12], float normal[3]);

    // Deletes every buffer while the context that made them is current; the
    // next draw makes them again (a later context starts afresh).
    static void ReleaseBuffers();
};

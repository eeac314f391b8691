#pragma once

#include <cstdint>

class KeTexture;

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

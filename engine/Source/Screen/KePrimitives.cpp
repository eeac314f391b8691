/*
 * Turns constant vertex tables into OpenGL buffers on demand and draws them. A table is unrolled
 * into one array per attribute, each array is uploaded to its own buffer, and the resulting names
 * are kept in file-level variables that the draw calls read. Plain draws share one vertex array
 * and point it at the mesh's buffers anew each time, while the instanced draw keeps a second
 * vertex array whose setup is made once and reused. The draws create what they need, so calling
 * the Create methods first only moves that cost earlier. Since the names are global, the context
 * that made them must be current for later draws until ReleaseBuffers forgets them.
 */
#include "Screen/KePrimitives.h"

#include "App/KeAssert.h"
#include "Screen/KeBufferOffset.h"
#include "Screen/KeDrawStats.h"
#include "Screen/KeTexture.h"
#include "Screen/Shader/KeFirstDraws.h"

#include <GL/glew.h>

#include <vector>

namespace {

struct Vertex {
    float position[3];
    float uv[2];
};

// The index into buffers is also the attribute location that the buffer feeds. Zero names mean
// nothing has been made, and glDeleteBuffers ignores them.
struct Mesh {
    GLuint buffers[4] = {};
    GLsizei vertexCount = 0;
    // Besides giving the type of the face index attribute, this tells Draw whether it has a cube
    // mesh (GL_INT) or the quad.
    GLenum faceIndexType = GL_INT;
};

struct Face {
    float normal[3];
    Vertex vertices[6];
};

// Two triangles, clockwise seen from +z.
constexpr Vertex kQuad[6] = {
    {{1, 1, 0}, {1, 0}}, {{-1, -1, 0}, {0, 1}}, {{-1, 1, 0}, {0, 0}},
    {{1, 1, 0}, {1, 0}}, {{1, -1, 0}, {1, 1}},  {{-1, -1, 0}, {0, 1}},
};

// Two triangles per face, counter-clockwise seen from outside.
constexpr Face kCube[6] = {
    {{0, 0, 1},
     {{{-1, 1, 1}, {0, 0}},
      {{-1, -1, 1}, {0, 1}},
      {{1, -1, 1}, {1, 1}},
      {{1, 1, 1}, {1, 0}},
      {{-1, 1, 1}, {0, 0}},
      {{1, -1, 1}, {1, 1}}}},
    {{0, 0, -1},
     {{{1, 1, -1}, {1, 0}},
      {{-1, -1, -1}, {0, 1}},
      {{-1, 1, -1}, {0, 0}},
      {{1, 1, -1}, {1, 0}},
      {{1, -1, -1}, {1, 1}},
      {{-1, -1, -1}, {0, 1}}}},
    {{-1, 0, 0},
     {{{-1, -1, -1}, {0, 1}},
      {{-1, -1, 1}, {1, 1}},
      {{-1, 1, 1}, {1, 0}},
      {{-1, -1, -1}, {0, 1}},
      {{-1, 1, 1}, {1, 0}},
      {{-1, 1, -1}, {0, 0}}}},
    {{1, 0, 0},
     {{{1, 1, 1}, {1, 0}},
      {{1, -1, -1}, {0, 1}},
      {{1, 1, -1}, {0, 0}},
      {{1, -1, -1}, {0, 1}},
      {{1, 1, 1}, {1, 0}},
      {{1, -1, 1}, {1, 1}}}},
    {{0, -1, 0},
     {{{1, -1, 1}, {1, 0}},
      {{-1, -1, -1}, {0, 1}},
      {{1, -1, -1}, {1, 1}},
      {{1, -1, 1}, {1, 0}},
      {{-1, -1, 1}, {0, 0}},
      {{-1, -1, -1}, {0, 1}}}},
    {{0, 1, 0},
     {{{1, 1, 1}, {1, 1}},
      {{1, 1, -1}, {1, 0}},
      {{-1, 1, -1}, {0, 0}},
      {{1, 1, 1}, {1, 1}},
      {{-1, 1, -1}, {0, 0}},
      {{-1, 1, 1}, {0, 1}}}},
};

// These flags, not the buffer names, decide whether a mesh is made again, so they must be cleared
// whenever its buffers are deleted.
bool g_quadMade = false;
bool g_cubeMade = false;
GLuint g_vertexArray = 0;
Mesh g_quad;
Mesh g_faces[6];
Mesh g_wholeCube;
// The quad's own buffers with one of instances beside them, on a vertex array
// of their own.
GLuint g_instanceArray = 0;
GLuint g_instanceBuffer = 0;

// The attribute streams of a mesh, one array per attribute location.
struct Streams {
    std::vector<float> positions;
    std::vector<float> uvs;
    std::vector<float> normals;
    std::vector<int32_t> faceIndices;

    // Appends one vertex to all four arrays together (3, 2, 3 and 1 values), which keeps them in
    // step. The normal and the face index are repeated for each vertex because the draws use no
    // index buffer.
    void Add(const Vertex& vertex, const float normal[3], int32_t face)
    {
        positions.insert(positions.end(), vertex.position, vertex.position + 3);
        uvs.insert(uvs.end(), vertex.uv, vertex.uv + 2);
        normals.insert(normals.end(), normal, normal + 3);
        faceIndices.push_back(face);
    }
    void AddFace(int32_t face)
    {
        for (const Vertex& vertex : kCube[face].vertices) {
            Add(vertex, kCube[face].normal, face);
        }
    }
};

// glBufferData copies the data, so the vector may be destroyed afterwards. The new buffer stays
// bound to GL_ARRAY_BUFFER.
template <typename T>
GLuint MakeBuffer(const std::vector<T>& data)
{
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(), GL_STATIC_DRAW);
    return buffer;
}

void BindVertexArray()
{
    if (g_vertexArray == 0) {
        glGenVertexArrays(1, &g_vertexArray);
    }
    glBindVertexArray(g_vertexArray);
}

// The vertex count comes from the face indices because they hold exactly one entry per vertex: 6
// for the quad or a single face, 36 for the whole cube.
Mesh MakeMesh(const Streams& streams, GLenum faceIndexType)
{
    BindVertexArray();
    Mesh mesh;
    mesh.buffers[0] = MakeBuffer(streams.positions);
    mesh.buffers[1] = MakeBuffer(streams.uvs);
    mesh.buffers[2] = MakeBuffer(streams.normals);
    mesh.buffers[3] = MakeBuffer(streams.faceIndices);
    mesh.vertexCount = static_cast<GLsizei>(streams.faceIndices.size());
    mesh.faceIndexType = faceIndexType;
    return mesh;
}

// Position, texture coordinate and normal from the mesh's buffers, on the
// bound vertex array.
void PointPlaceAttributes(const Mesh& mesh)
{
    const GLint components[3] = {3, 2, 3};
    for (GLuint location = 0; location < 3; ++location) {
        glEnableVertexAttribArray(location);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.buffers[location]);
        glVertexAttribPointer(location, components[location], GL_FLOAT, GL_FALSE, 0, nullptr);
    }
}

// The pointers are set on every call because all plain meshes share one vertex array, which still
// holds those of the mesh drawn before.
void Draw(const Mesh& mesh)
{
    BindVertexArray();
    PointPlaceAttributes(mesh);
    glEnableVertexAttribArray(3);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.buffers[3]);
    glVertexAttribIPointer(3, 1, mesh.faceIndexType, 0, nullptr);
    KeFirstDraws::Note(mesh.faceIndexType == GL_INT ? KeFirstDraws::Mesh::CubeFace : KeFirstDraws::Mesh::Quad);
    glDrawArrays(GL_TRIANGLES, 0, mesh.vertexCount);
    for (GLuint location = 0; location < 4; ++location) {
        glDisableVertexAttribArray(location);
    }
    // The vertex array, then per attribute its buffer and its pointer.
    KeDrawStats::CountStateChanges(9);
    KeDrawStats::CountDraw();
}

// Three matrices of four columns and one colour make 13 vectors, 208 bytes with no padding.
// BindInstancedQuad relies on this for its stride and offsets.
static_assert(sizeof(KeQuadInstance) == 13 * sizeof(glm::vec4), "instances are packed columns of four floats");

// Needs g_quad to be made already, as the first call records its buffers in the vertex array. Both
// paths return with the instance buffer bound to GL_ARRAY_BUFFER, where DrawQuads then uploads.
void BindInstancedQuad()
{
    if (g_instanceArray != 0) {
        glBindVertexArray(g_instanceArray);
        glBindBuffer(GL_ARRAY_BUFFER, g_instanceBuffer);
        return;
    }
    glGenVertexArrays(1, &g_instanceArray);
    glBindVertexArray(g_instanceArray);
    PointPlaceAttributes(g_quad);
    glGenBuffers(1, &g_instanceBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, g_instanceBuffer);
    constexpr GLuint kFirst = 3;
    constexpr GLuint kColumns = 3 * 4 + 1;
    for (GLuint column = 0; column < kColumns; ++column) {
        glEnableVertexAttribArray(kFirst + column);
        // Column 4, for example, goes to location 7 at byte offset 64, where lightMvp begins;
        // column 12 goes to location 15 at offset 192, the colour.
        glVertexAttribPointer(kFirst + column, 4, GL_FLOAT, GL_FALSE, sizeof(KeQuadInstance),
                              KeBufferOffset(column * sizeof(glm::vec4)));
        // A divisor of 1 advances the attribute once per instance, so all six vertices of a quad
        // read the same placement and colour.
        glVertexAttribDivisor(kFirst + column, 1);
    }
}

void DeleteMesh(Mesh& mesh)
{
    glDeleteBuffers(4, mesh.buffers);
    mesh = Mesh();
}

} // namespace

void KePrimitives::CreateQuadBuffers()
{
    if (g_quadMade) {
        return;
    }
    const float normal[3] = {0, 0, 1};
    Streams streams;
    for (const Vertex& vertex : kQuad) {
        streams.Add(vertex, normal, 0);
    }
    // Every face index is 0 here, which has the same bits signed or unsigned; the unsigned type is
    // what marks this mesh as the quad in Draw.
    g_quad = MakeMesh(streams, GL_UNSIGNED_INT);
    g_quadMade = true;
}

// Builds seven meshes in one pass: each face is uploaded alone and also appended to the whole
// cube, so a single face can be drawn without offsets into a larger buffer.
void KePrimitives::CreateCubeBuffers()
{
    if (g_cubeMade) {
        return;
    }
    Streams whole;
    for (int32_t face = 0; face < 6; ++face) {
        Streams one;
        one.AddFace(face);
        g_faces[face] = MakeMesh(one, GL_INT);
        whole.AddFace(face);
    }
    g_wholeCube = MakeMesh(whole, GL_INT);
    g_cubeMade = true;
}

void KePrimitives::DrawQuad(const KeTexture* texture)
{
    CreateQuadBuffers();
    if (texture) {
        texture->BindForFace(0);
    }
    Draw(g_quad);
}

void KePrimitives::DrawQuads(const KeTexture* texture, const std::vector<KeQuadInstance>& instances)
{
    // Leaves before any buffer is made or texture bound, so an empty list changes no OpenGL state.
    if (instances.empty()) {
        return;
    }
    CreateQuadBuffers();
    if (texture) {
        texture->BindForFace(0);
    }
    BindInstancedQuad();
    // Replaces the buffer's whole storage on each call, so the instance count may vary freely
    // between draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(KeQuadInstance)), instances.data(),
                 GL_STREAM_DRAW);
    KeFirstDraws::Note(KeFirstDraws::Mesh::InstancedQuads);
    glDrawArraysInstanced(GL_TRIANGLES, 0, g_quad.vertexCount, static_cast<GLsizei>(instances.size()));
    // The vertex array and the instances' buffer.
    KeDrawStats::CountStateChanges(2);
    KeDrawStats::CountDraw();
}

void KePrimitives::DrawCube()
{
    CreateCubeBuffers();
    Draw(g_wholeCube);
}

void KePrimitives::DrawCubeFace(int32_t face, const KeTexture* texture)
{
    KE_ASSERT(face >= 0 && face < 6);
    CreateCubeBuffers();
    if (texture) {
        texture->BindForFace(face);
    }
    Draw(g_faces[face]);
}

// Reads only the constant table, so it needs neither buffers nor a context. Values are packed by
// vertex: vertex 2 fills positions[6] to [8] and uvs[4] to [5].
void KePrimitives::CubeFace(int32_t face, float positions[18], float uvs[12], float normal[3])
{
    KE_ASSERT(face >= 0 && face < 6);
    const Face& source = kCube[face];
    for (int32_t vertex = 0; vertex < 6; ++vertex) {
        for (int32_t axis = 0; axis < 3; ++axis) {
            positions[3 * vertex + axis] = source.vertices[vertex].position[axis];
        }
        uvs[2 * vertex] = source.vertices[vertex].uv[0];
        uvs[2 * vertex + 1] = source.vertices[vertex].uv[1];
    }
    for (int32_t axis = 0; axis < 3; ++axis) {
        normal[axis] = source.normal[axis];
    }
}

void KePrimitives::ReleaseBuffers()
{
    // The instance vertex array refers to the quad's buffers, so it must go whenever they do;
    // kept, it would make BindInstancedQuad skip the setup for a newly made quad.
    if (g_instanceArray != 0) {
        glDeleteVertexArrays(1, &g_instanceArray);
        glDeleteBuffers(1, &g_instanceBuffer);
        g_instanceArray = 0;
        g_instanceBuffer = 0;
    }
    if (g_quadMade) {
        DeleteMesh(g_quad);
        g_quadMade = false;
    }
    if (g_cubeMade) {
        for (Mesh& mesh : g_faces) {
            DeleteMesh(mesh);
        }
        DeleteMesh(g_wholeCube);
        g_cubeMade = false;
    }
    // Zeroing the name makes BindVertexArray generate a new array on the next draw.
    if (g_vertexArray != 0) {
        glDeleteVertexArrays(1, &g_vertexArray);
        g_vertexArray = 0;
    }
}

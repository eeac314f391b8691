#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

// Many cube faces, each placed by a model matrix of its own and showing one
// layer of an array texture, in one vertex buffer made once: a draw of a
// range of it costs one call however many faces the range holds. The faces
// are those of KePrimitives' cube, already placed in the world (the model
// applied on the processor), and feed the attribute locations 0 position,
// 1 texture coordinate, 2 normal, 3 face index and 4 texture layer. Needs the
// OpenGL context current from Upload on.
class KeCubeBatch {
public:
    KeCubeBatch() = default;
    KeCubeBatch(const KeCubeBatch&) = delete;
    KeCubeBatch& operator=(const KeCubeBatch&) = delete;
    ~KeCubeBatch();

    // Forgets the faces gathered (the buffer made last stays until Upload).
    void Clear();
    void AddFace(const glm::mat4& model, int32_t face, int32_t layer);
    // The faces added since the last range make the next range.
    void EndRange();
    // Sends the gathered faces to the buffer, in place of what it held.
    void Upload();
    void DrawRange(int32_t range) const;
    void Release();

    int32_t Ranges() const { return static_cast<int32_t>(m_ranges.size()); }
    int32_t Faces() const { return static_cast<int32_t>(m_vertices.size() / 6); }

private:
    struct Vertex {
        float position[3];
        float uv[2];
        float normal[3];
        int32_t face;
        int32_t layer;
    };
    struct Range {
        int32_t first = 0;
        int32_t count = 0;
    };

    std::vector<Vertex> m_vertices;
    std::vector<Range> m_ranges;
    int32_t m_rangeStart = 0;
    uint32_t m_vertexArray = 0;
    uint32_t m_buffer = 0;
};

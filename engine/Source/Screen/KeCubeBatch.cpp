/*
 * Turns cube faces into world-space triangles, six vertices a face, and groups consecutive
 * vertices into ranges drawn with one call each. AddFace appends to the open range, EndRange
 * closes it, Upload copies all the vertices to the buffer, and DrawRange picks its part by the
 * offsets kept in m_ranges. Ranges and buffer have to match, so after Clear or further faces
 * Upload must run before the next draw. Faces added after the last EndRange are uploaded but
 * belong to no range.
 */
#include "Screen/KeCubeBatch.h"

#include "App/KeAssert.h"
#include "Screen/KeBufferOffset.h"
#include "Screen/KeDrawStats.h"
#include "Screen/KePrimitives.h"
#include "Screen/Shader/KeFirstDraws.h"

#include <GL/glew.h>
#include <SDL.h>

#include <cstddef>

KeCubeBatch::~KeCubeBatch()
{
    Release();
}

void KeCubeBatch::Clear()
{
    m_vertices.clear();
    m_ranges.clear();
    m_rangeStart = 0;
}

void KeCubeBatch::AddFace(const glm::mat4& model, int32_t face, int32_t layer)
{
    float positions[18];
    float uvs[12];
    float normal[3];
    KePrimitives::CubeFace(face, positions, uvs, normal);
    for (int32_t i = 0; i < 6; ++i) {
        const glm::vec4 world = model * glm::vec4(positions[3 * i], positions[3 * i + 1], positions[3 * i + 2], 1.0f);
        m_vertices.push_back({{world.x, world.y, world.z},
                              {uvs[2 * i], uvs[2 * i + 1]},
                              {normal[0], normal[1], normal[2]},
                              face,
                              layer});
    }
}

void KeCubeBatch::EndRange()
{
    const auto end = static_cast<int32_t>(m_vertices.size());
    // Two faces and a call give {0, 12}; one more face and a call give {12, 6}. A call with no new
    // face still adds a range, of count 0, so range numbers stay in step with the calls; DrawRange
    // skips it.
    m_ranges.push_back({m_rangeStart, end - m_rangeStart});
    m_rangeStart = end;
}

void KeCubeBatch::Upload()
{
    if (SDL_GL_GetCurrentContext() == nullptr) {
        return;
    }
    if (m_vertexArray == 0) {
        glGenVertexArrays(1, &m_vertexArray);
        glGenBuffers(1, &m_buffer);
        glBindVertexArray(m_vertexArray);
        // The vertex array records the buffer bound at each pointer call, so the buffer is bound
        // first; later uploads reuse that layout.
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        const auto stride = static_cast<GLsizei>(sizeof(Vertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, KeBufferOffset(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, KeBufferOffset(offsetof(Vertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, KeBufferOffset(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(3);
        glVertexAttribIPointer(3, 1, GL_INT, stride, KeBufferOffset(offsetof(Vertex, face)));
        glEnableVertexAttribArray(4);
        glVertexAttribIPointer(4, 1, GL_INT, stride, KeBufferOffset(offsetof(Vertex, layer)));
    } else {
        glBindVertexArray(m_vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(Vertex)), m_vertices.data(),
                 GL_STATIC_DRAW);
}

void KeCubeBatch::DrawRange(int32_t range) const
{
    KE_ASSERT(range >= 0 && range < Ranges());
    const Range& drawn = m_ranges[static_cast<size_t>(range)];
    if (m_vertexArray == 0 || drawn.count == 0) {
        return;
    }
    glBindVertexArray(m_vertexArray);
    KeFirstDraws::Note(KeFirstDraws::Mesh::CubeBatch);
    glDrawArrays(GL_TRIANGLES, drawn.first, drawn.count);
    KeDrawStats::CountStateChanges(1);
    KeDrawStats::CountDraw();
}

void KeCubeBatch::Release()
{
    if (m_vertexArray != 0 && SDL_GL_GetCurrentContext() != nullptr) {
        glDeleteBuffers(1, &m_buffer);
        glDeleteVertexArrays(1, &m_vertexArray);
    }
    // With both names zero, a second Release deletes nothing and a later Upload makes both objects
    // anew.
    m_vertexArray = 0;
    m_buffer = 0;
}

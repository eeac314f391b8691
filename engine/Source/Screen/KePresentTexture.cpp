/*
 * Keeps a processor-side copy of what the texture holds and uses it to find what a new frame
 * changed. Update keys each row into that copy, comparing as it writes, and gathers the changed
 * rows and columns and whether all is opaque; then it sends the span of changed rows from the
 * copy. New storage or another channel layout makes the comparison meaningless, so everything is
 * sent then. The copy and the texture must change together, which is why Allocate and Release
 * reset both.
 */
#include "Screen/KePresentTexture.h"

#include "Screen/Surface/KePixelRules.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// What keying one row found. The column bounds can be up to three columns too wide at each end, as
// the vector loop notices changes by groups of four.
struct RowKeyed {
    bool differs;
    bool opaque; // every pixel of the keyed row has alpha byte 0xFF
    // The columns from the first to the last that differ (when one does).
    int32_t firstColumn;
    int32_t lastColumn;
};

// Keys one row into its uploaded copy. The key stays the key; any other pixel
// with alpha byte 0 becomes opaque.
RowKeyed KeyRowInto(const uint32_t* source, uint32_t* uploaded, int32_t width, uint32_t key)
{
    // Alpha bits survive the ANDs below only while every pixel has them all set.
    uint32_t alphas = 0xFF000000u;
    int32_t firstColumn = width;
    int32_t lastColumn = -1;
    int32_t x = 0;
#if defined(__SSE2__)
    // Four pixels at a time: an unchanged frame is compared whole every present.
    const __m128i keys = _mm_set1_epi32(static_cast<int>(key));
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i zero = _mm_setzero_si128();
    __m128i all = _mm_set1_epi32(-1);
    for (; x + 4 <= width; x += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
        const __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(pixels, alpha), _mm_setzero_si128());
        const __m128i isKey = _mm_cmpeq_epi32(pixels, keys);
        // Sets the alpha byte where it is 0 and the pixel is not the key: with key 0x00FF00FF,
        // 0x00123456 becomes 0xFF123456 while 0x00FF00FF stays.
        const __m128i keyed = _mm_or_si128(pixels, _mm_and_si128(_mm_andnot_si128(isKey, clear), alpha));
        __m128i* to = reinterpret_cast<__m128i*>(uploaded + x);
        // The comparison must come before the store below, which overwrites the old pixels.
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_xor_si128(keyed, _mm_loadu_si128(to)), zero)) != 0xFFFF) {
            firstColumn = std::min(firstColumn, x);
            lastColumn = x + 3;
        }
        all = _mm_and_si128(all, keyed);
        _mm_storeu_si128(to, keyed);
    }
    const bool opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(all, alpha), alpha)) == 0xFFFF;
    // Carries the vector loop's answer into the scalar one, which can only clear it further. In a
    // row under four pixels wide, all is still all ones and the scalar loop decides.
    alphas = opaque ? alphas : 0u;
#endif
    // Handles the last columns that do not fill a group of four, or the whole row without SSE2.
    for (; x < width; ++x) {
        const uint32_t keyed = pixelrules::KeyWord(source[x], key, key);
        if (keyed != uploaded[x]) {
            firstColumn = std::min(firstColumn, x);
            lastColumn = x;
        }
        alphas &= keyed;
        uploaded[x] = keyed;
    }
    return {lastColumn >= 0, (alphas & 0xFF000000u) == 0xFF000000u, firstColumn, lastColumn};
}

} // namespace

void KePresentTexture::Allocate(int32_t width, int32_t rows)
{
    if (m_name == 0) {
        GLuint name = 0;
        glGenTextures(1, &name);
        m_name = name;
        glBindTexture(GL_TEXTURE_2D, m_name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    }
    // New storage for the texture of its own: whatever the frame bound last
    // (a block's, the scene's) must keep its own.
    glBindTexture(GL_TEXTURE_2D, m_name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, rows, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    m_width = width;
    m_rows = rows;
    // Fresh storage holds nothing yet: the update sends it whole.
    m_uploaded.assign(static_cast<size_t>(width) * static_cast<size_t>(rows), 0u);
}

void KePresentTexture::Update(const uint32_t* pixels, int32_t width, int32_t rows, int32_t pitch, bool rgbaLayout,
                              uint32_t key)
{
    glActiveTexture(GL_TEXTURE0);
    bool fresh = false;
    // A layout change alone counts too: the same words then stand for other colours, so equal
    // words in the copy would wrongly pass as unchanged.
    if (m_name == 0 || width != m_width || rows != m_rows || rgbaLayout != m_rgbaLayout) {
        Allocate(width, rows);
        m_rgbaLayout = rgbaLayout;
        fresh = true;
    } else {
        glBindTexture(GL_TEXTURE_2D, m_name);
    }
    // Unless the storage is fresh, the bounds start inverted, so the first differing row sets them
    // and an unchanged frame leaves last below first.
    int32_t first = fresh ? 0 : rows;
    int32_t last = fresh ? rows - 1 : -1;
    int32_t firstColumn = fresh ? 0 : width;
    int32_t lastColumn = fresh ? width - 1 : -1;
    m_opaque = true;
    for (int32_t y = 0; y < rows; ++y) {
        uint32_t* copy = m_uploaded.data() + static_cast<ptrdiff_t>(y) * width;
        const RowKeyed row = KeyRowInto(pixels + static_cast<ptrdiff_t>(y) * pitch, copy, width, key);
        if (row.differs) {
            first = std::min(first, y);
            last = y;
            firstColumn = std::min(firstColumn, row.firstColumn);
            lastColumn = std::max(lastColumn, row.lastColumn);
        }
        // KeyRowInto has already run for this row, so a row that is not opaque never stops later
        // rows from being keyed.
        m_opaque = m_opaque && row.opaque;
    }
    m_uploadedRows = last >= first ? last - first + 1 : 0;
    // The far edges are exclusive: changes in rows 10 and 14 within columns 20 to 43 give {20, 10,
    // 44, 15} and five uploaded rows.
    m_changed = m_uploadedRows > 0 ? KePixelRect{firstColumn, first, lastColumn + 1, last + 1} : KePixelRect{};
    if (m_uploadedRows == 0) {
        return;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const GLenum layout = rgbaLayout ? GL_RGBA : GL_BGRA;
    const GLenum type = rgbaLayout ? GL_UNSIGNED_BYTE : GL_UNSIGNED_INT_8_8_8_8_REV;
    // Rows lie in the copy without gaps, so one call sends the span at full width, unchanged rows
    // in between included; the column bounds only serve m_changed.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, width, m_uploadedRows, layout, type,
                    m_uploaded.data() + static_cast<ptrdiff_t>(first) * width);
}

void KePresentTexture::Release()
{
    if (m_name != 0) {
        const GLuint name = m_name;
        glDeleteTextures(1, &name);
    }
    // A zero name makes the next Update allocate and send everything, whatever the size.
    m_name = 0;
    m_width = 0;
    m_rows = 0;
    m_opaque = false;
    m_changed = {};
    m_uploaded.clear();
    // clear alone keeps the vector's capacity; this asks for the memory back.
    m_uploaded.shrink_to_fit();
}

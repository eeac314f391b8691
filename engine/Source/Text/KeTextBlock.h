#pragma once

#include "Text/KeText.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KeSurface;
class KeTextStyle;

// A list of text lines drawn one below the other (credits, rules). The block
// owns its lines and releases them with itself.
class KeTextBlock {
public:
    KeTextBlock(KeSurface* target, const KeTextStyle* defaultStyle, int32_t lineSpacing);

    // A line in style, or in the block's default style when style is null.
    void AddLine(const std::string& text, const KeTextStyle* style);
    void Draw() const;

    size_t LineCount() const { return m_lines.size(); }
    const KeText& Line(size_t index) const { return *m_lines[index]; }

private:
    std::vector<std::unique_ptr<KeText>> m_lines;
    KeSurface* m_target;
    const KeTextStyle* m_defaultStyle;
    int32_t m_lineSpacing;
};

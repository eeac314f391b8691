/*
 * Renders each line of text into its own surface when it is added, so that Draw only has to blit
 * finished surfaces.
 */
#include "Text/KeTextBlock.h"

#include "Screen/Surface/KeSurface.h"

KeTextBlock::KeTextBlock(KeSurface* target, const KeTextStyle* defaultStyle, int32_t lineSpacing)
    : m_target(target), m_defaultStyle(defaultStyle), m_lineSpacing(lineSpacing)
{
}

void KeTextBlock::AddLine(const std::string& text, const KeTextStyle* style)
{
    m_lines.push_back(
        std::make_unique<KeText>(KeText::FromStyle(style != nullptr ? style : m_defaultStyle, false, text)));
}

void KeTextBlock::Draw() const
{
    int32_t y = 30;
    for (const std::unique_ptr<KeText>& line : m_lines) {
        m_target->BlitKeyed(*line, 30, y, false, KeSurface::KeyColor);
        y += m_lineSpacing + line->Height();
    }
}

#include "Core/BvMenuStyles.h"

#include "Forms/KeButtonStyle.h"
#include "Text/KeTextStyle.h"

std::unique_ptr<KeButtonStyle> MakeMenuButtonStyle(int32_t width, int32_t height, float offsetY)
{
    auto style = std::make_unique<KeButtonStyle>(width, height);
    style->SetNormalBackground(0x333333);
    style->SetBorder(0x000000, style->BorderThickness());
    style->SetFocusBorder(0xFF0000, 4);
    style->SetFocusedLabel(true, 0xFFFFFF);
    style->SetOffset(0.0f, offsetY);
    style->SetSoundName("Hover");
    return style;
}

std::unique_ptr<KeTextStyle> MakeWhiteTextStyle(int32_t size, int32_t weight, int32_t letterSpacing)
{
    auto style = std::make_unique<KeTextStyle>();
    style->Size(size);
    style->Colour(0xFFFFFF);
    style->Weight(weight);
    style->LetterSpacing(letterSpacing);
    return style;
}

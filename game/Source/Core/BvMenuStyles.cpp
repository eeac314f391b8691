/*
 * Builds the shared button and text styles of the menus and draws centred or outlined text with
 * them. The account button style starts from the general menu style and adds its disabled colours.
 * The outlined variants draw a black copy first and then blit the rendered text over it at the
 * same position.
 */
#include "Core/BvMenuStyles.h"

#include "Forms/KeButtonList.h"
#include "Forms/KeButtonStyle.h"
#include "Screen/KeColours.h"
#include "Screen/Surface/KeSurface.h"
#include "Text/KeText.h"
#include "Text/KeTextStyle.h"

std::unique_ptr<KeButtonStyle> MakeMenuButtonStyle(int32_t width, int32_t height, float offsetY)
{
    auto style = std::make_unique<KeButtonStyle>(width, height);
    style->SetNormalBackground(kDarkGrey);
    // Passes the style's own thickness back in, so only the border's colour changes.
    style->SetBorder(kBlack, style->BorderThickness());
    style->SetFocusBorder(kRed, 4);
    style->SetFocusedLabel(true, kWhite);
    style->SetOffset(0.0f, offsetY);
    style->SetSoundName("Hover");
    return style;
}

std::unique_ptr<KeTextStyle> MakeWhiteTextStyle(int32_t size, int32_t weight, int32_t letterSpacing)
{
    auto style = std::make_unique<KeTextStyle>();
    style->Size(size);
    style->Colour(kWhite);
    style->Weight(weight);
    style->LetterSpacing(letterSpacing);
    return style;
}

int32_t Scaled(int32_t size, float factor, float offset)
{
    // For example, 75 x 0.5 + 0 gives 37.5 and returns 37, while -75 gives -37.
    return static_cast<int32_t>(static_cast<float>(size) * factor + offset);
}

std::unique_ptr<KeButtonStyle> MakeAccountButtonStyle()
{
    // The offset of -10 lifts the row of buttons 10 pixels off the bottom edge that
    // MakeAccountMenu aligns it to.
    std::unique_ptr<KeButtonStyle> style = MakeMenuButtonStyle(190, 60, -10.0f);
    style->SetDisabledBackground(kPaleGrey);
    style->SetDisabledLabelColour(kDarkGrey);
    return style;
}

std::unique_ptr<KeButtonList> MakeAccountMenu(KeSurface* target, const KeButtonStyle* style,
                                              const KeTextStyle* labelStyle, const std::vector<std::string>& labels)
{
    auto list = std::make_unique<KeButtonList>(target, style, labelStyle);
    list->SetVertical(false);
    list->SetVerticalAlign(KeButtonList::AlignBottom);
    list->SetHorizontalAlign(KeButtonList::AlignCentre);
    list->SetSpacing(10);
    for (const std::string& label : labels) {
        list->AddButton(nullptr, nullptr, label);
    }
    // Comes after the layout settings and all the buttons are in, and before the first button is
    // selected.
    list->Finalize();
    list->Select(0);
    list->SetActive(false);
    return list;
}

void DrawOutlinedLabel(KeSurface& target, const KeText& label, int32_t x, int32_t y)
{
    // The copy's size, weight and spacing are fixed, not read from the label, so the outline fits
    // a label of size 2, weight 2 and spacing 2.
    target.DrawText(kBlack, x, y, {.size = 2, .weight = 3, .letterSpacing = 1}, label.Text());
    target.BlitKeyed(label, x, y, false, KeSurface::KeyColor);
}

void BlitCentred(KeSurface& target, const KeText& text, int32_t y, bool check)
{
    // A target 800 wide and a text 301 wide give 400 - 150.5 = 249.5, cut to 249. A text wider
    // than the target gets a negative x.
    const auto x =
        static_cast<int32_t>(static_cast<float>(target.Width()) * 0.5f - static_cast<float>(text.Width()) * 0.5f);
    target.BlitKeyed(text, x, y, check, KeSurface::KeyColor);
}

void BlitCentredOutlined(KeSurface& target, const KeText& text, int32_t y, bool mixedCase)
{
    const KeTextStyle& style = text.Style();
    // The same formula as in BlitCentred, so that the copy and the title share their x; changing
    // only one would shift the outline.
    const auto x =
        static_cast<int32_t>(static_cast<float>(target.Width()) * 0.5f - static_cast<float>(text.Width()) * 0.5f);
    target.DrawTextEx(kBlack, x, y,
                      {.size = style.Size(), .weight = style.Weight() + 1, .letterSpacing = style.LetterSpacing() - 1},
                      mixedCase, text.Text());
    BlitCentred(target, text, y, false);
}

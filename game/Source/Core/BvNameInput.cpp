/*
 * Makes the text field for entering a name, and the black text style of size 2 meant for it. The
 * caller supplies the input, the style and the length limit, and the field is placed in proportion
 * to the width and height given.
 */
#include "Core/BvNameInput.h"

#include "Forms/KeTextInput.h"
#include "Screen/KeColours.h"
#include "Text/KeTextStyle.h"

std::unique_ptr<KeTextStyle> MakeNameInputStyle()
{
    auto style = std::make_unique<KeTextStyle>();
    style->Size(2);
    style->Colour(kBlack);
    return style;
}

std::unique_ptr<KeTextInput> MakeNameInput(KeInput* input, const KeTextStyle* style, int32_t width, int32_t height,
                                           int32_t maxLength)
{
    // For 800 x 600 the field is at x = 0.25 x 800 + 15 = 215 and y = 300. Its width stays 250
    // pixels whatever the size, so it is not centred in general.
    auto nameInput = std::make_unique<KeTextInput>(input, style,
                                                   KeTextInputOptions{.x = 0.25f * static_cast<float>(width) + 15.0f,
                                                                      .y = 0.5f * static_cast<float>(height),
                                                                      .width = 250,
                                                                      .marginX = 6.0f,
                                                                      .marginY = 6.0f,
                                                                      .backgroundColour = kLightGrey,
                                                                      .maxLength = maxLength,
                                                                      .repeatDelayMs = 300,
                                                                      .repeatIntervalMs = 25,
                                                                      .initialText = ""});
    // The name is the same for every field made here, so it cannot tell two of them apart.
    nameInput->SetName("ipt_name");
    nameInput->SetBorderColour(kPaleGrey);
    return nameInput;
}
